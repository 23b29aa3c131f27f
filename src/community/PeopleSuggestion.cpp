#include "PeopleSuggestion.h"

#include "JsonFields.h"

#include <QJsonObject>

std::expected<PeopleSuggestion, DecodingError> PeopleSuggestion::decode(const QJsonValue &value)
{
    if (!value.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject object = value.toObject();
    PeopleSuggestion suggestion;
    JsonFields::StrictReader read;
    read.required(suggestion.profile, JsonFields::record<ReferencePerson>(object.value(QLatin1String("profile")),
                                                                         &ReferencePerson::decode));
    read.optional(suggestion.reason, JsonFields::string(object.value(QLatin1String("reason"))));
    read.optional(suggestion.reasonCode, JsonFields::string(object.value(QLatin1String("reason_code"))));
    if (read.error())
        return std::unexpected(*read.error());
    return suggestion;
}

PeopleSuggestion::Section PeopleSuggestion::section() const
{
    if (reasonCode == rawValue(Section::contacts))
        return Section::contacts;
    if (reasonCode == rawValue(Section::network))
        return Section::network;
    return Section::vorla;
}

QString PeopleSuggestion::rawValue(Section section)
{
    switch (section) {
    case Section::contacts: return QStringLiteral("contact_circle");
    case Section::network: return QStringLiteral("mutual_follow");
    case Section::vorla: return QStringLiteral("vorla");
    }
    return QStringLiteral("vorla");
}

QList<PeopleSuggestion::Section> PeopleSuggestion::allSections()
{
    return {Section::contacts, Section::network, Section::vorla};
}
