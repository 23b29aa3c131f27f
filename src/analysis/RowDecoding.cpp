#include "RowDecoding.h"

#include <QJsonObject>

namespace RowDecoding {

JsonFields::Field<QHash<QString, double>> numberTable(const QJsonValue &value)
{
    if (value.isUndefined() || value.isNull())
        return std::optional<QHash<QString, double>>();
    if (!value.isObject())
        return std::unexpected(DecodingError::wrongType);
    const QJsonObject object = value.toObject();
    QHash<QString, double> table;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isDouble())
            return std::unexpected(DecodingError::wrongType);
        table.insert(it.key(), it.value().toDouble());
    }
    return std::optional<QHash<QString, double>>(std::move(table));
}

} // namespace RowDecoding
