#include "VorlaProfile.h"

#include "Clock.h"
#include "JsonFields.h"

#include <QJsonArray>
#include <QJsonDocument>

QList<VorlaProfile::ChangelogEntry> VorlaProfile::changelog() const
{
    if (!changelogJSON)
        return {};
    const std::optional<QJsonValue> json = JsonFields::parse(changelogJSON->toUtf8());
    if (!json || !json->isArray())
        return {};
    const JsonFields::Field<QList<ChangelogEntry>> entries =
        JsonFields::list<ChangelogEntry>(*json, &ChangelogEntry::decode);
    return entries ? entries->value_or(QList<ChangelogEntry>()) : QList<ChangelogEntry>();
}

void VorlaProfile::setChangelog(const QList<ChangelogEntry> &entries)
{
    QJsonArray array;
    for (const ChangelogEntry &entry : entries) {
        // Dates always give finite seconds, so an entry always encodes.
        if (const std::expected<QJsonObject, EncodingError> encoded = entry.encode())
            array.append(*encoded);
    }
    changelogJSON = QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QMap<QString, QString> VorlaProfile::scopedProfiles() const
{
    if (!scopedProfilesJSON)
        return {};
    const std::optional<QJsonValue> json = JsonFields::parse(scopedProfilesJSON->toUtf8());
    if (!json || !json->isObject())
        return {};
    QMap<QString, QString> profiles;
    const QJsonObject object = json->toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString())
            return {};
        profiles.insert(it.key(), it.value().toString());
    }
    return profiles;
}

void VorlaProfile::setScopedProfiles(const QMap<QString, QString> &profiles)
{
    QJsonObject object;
    for (auto it = profiles.begin(); it != profiles.end(); ++it)
        object.insert(it.key(), it.value());
    scopedProfilesJSON = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

void VorlaProfile::recordChange(const QString &summary, const Clock *clock)
{
    if (!clock)
        clock = Clock::system();
    version += 1;
    QList<ChangelogEntry> history = changelog();
    history.prepend(ChangelogEntry{version, clock->now(), summary});
    if (history.size() > maxChangelogEntries)
        history.resize(maxChangelogEntries);
    setChangelog(history);
}
