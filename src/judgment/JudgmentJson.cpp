#include "JudgmentJson.h"

#include "DateCoding.h"
#include "UuidText.h"

namespace JudgmentJson {

JsonFields::Field<QDateTime> date(const QJsonValue &value)
{
    const JsonFields::Field<double> seconds = JsonFields::number(value);
    if (!seconds)
        return std::unexpected(seconds.error());
    if (!*seconds)
        return std::optional<QDateTime>();
    const std::optional<QDateTime> read = DateCoding::fromReferenceSeconds(**seconds);
    if (!read)
        return std::unexpected(DecodingError::invalidValue);
    return read;
}

QJsonValue date(const QDateTime &date)
{
    return DateCoding::toReferenceSeconds(date);
}

QJsonValue uuid(const QUuid &id)
{
    return UuidText::upper(id);
}

} // namespace JudgmentJson
