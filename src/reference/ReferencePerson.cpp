#include "ReferencePerson.h"

#include "JsonFields.h"
#include "ReferenceLinks.h"
#include "ServiceEndpoints.h"

#include <QJsonObject>

QString ReferencePerson::displayLabel() const
{
    if (displayName && !displayName->isEmpty())
        return *displayName;
    if (username)
        return *username;
    return QStringLiteral("Vorla member");
}

std::optional<QUrl> ReferencePerson::avatarURL(const QUrl &projectURL) const
{
    return ReferenceLinks::storage(QStringLiteral("avatars"), avatarPath, projectURL);
}

std::optional<QUrl> ReferencePerson::avatarURL() const
{
    return avatarURL(ServiceEndpoints::current().backendProjectURL);
}

std::optional<QUrl> ReferencePerson::profileURL(const QUrl &webHost) const
{
    if (!username || username->isEmpty())
        return std::nullopt;
    return ReferenceLinks::webPage(webHost, {*username});
}

std::optional<QUrl> ReferencePerson::profileURL() const
{
    return profileURL(ServiceEndpoints::current().webHost);
}

std::expected<ReferencePerson, DecodingError> ReferencePerson::decode(const QJsonValue &value)
{
    if (!value.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject object = value.toObject();
    ReferencePerson person;
    person.id = JsonFields::tolerant(JsonFields::uuid(object.value(QLatin1String("id")))).value_or(QUuid::createUuid());
    JsonFields::StrictReader reader;
    reader.optional(person.username, JsonFields::string(object.value(QLatin1String("username"))));
    reader.optional(person.displayName, JsonFields::string(object.value(QLatin1String("display_name"))));
    reader.optional(person.avatarPath, JsonFields::string(object.value(QLatin1String("avatar_path"))));
    if (reader.error())
        return std::unexpected(*reader.error());
    return person;
}
