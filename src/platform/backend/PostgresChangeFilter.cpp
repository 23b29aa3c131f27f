#include "PostgresChangeFilter.h"

QJsonObject PostgresChangeFilter::toJson() const
{
    QJsonObject object{{QStringLiteral("event"), event},
                       {QStringLiteral("schema"), schema},
                       {QStringLiteral("table"), table}};
    if (!filter.isEmpty())
        object.insert(QStringLiteral("filter"), filter);
    return object;
}
