#include "ProfileRow.h"

#include <QJsonValue>

namespace {

// False when the key holds a value of another type; `out` stays empty for missing and null.
bool readText(const QJsonObject &object, const char *key, std::optional<QString> &out)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}

bool readBool(const QJsonObject &object, const char *key, std::optional<bool> &out)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isBool())
        return false;
    out = value.toBool();
    return true;
}

} // namespace

std::optional<ProfileRow> ProfileRow::fromJson(const QJsonObject &object)
{
    ProfileRow row;
    const bool ok = readText(object, "id", row.id) && readText(object, "username", row.username)
                    && readText(object, "display_name", row.display_name)
                    && readBool(object, "is_profile_public", row.is_profile_public)
                    && readText(object, "avatar_path", row.avatar_path);
    if (!ok)
        return std::nullopt;
    return row;
}

QJsonObject ProfileRow::toJson() const
{
    QJsonObject object;
    if (id)
        object.insert(QStringLiteral("id"), *id);
    if (username)
        object.insert(QStringLiteral("username"), *username);
    if (display_name)
        object.insert(QStringLiteral("display_name"), *display_name);
    if (is_profile_public)
        object.insert(QStringLiteral("is_profile_public"), *is_profile_public);
    if (avatar_path)
        object.insert(QStringLiteral("avatar_path"), *avatar_path);
    return object;
}
