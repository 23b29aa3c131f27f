#include "VorlaProfileRow.h"

#include "Clock.h"
#include "JsonFields.h"

using namespace JsonFields;

namespace {

Field<QMap<QString, QString>> textMap(const QJsonValue &value)
{
    if (value.isUndefined() || value.isNull())
        return std::optional<QMap<QString, QString>>();
    if (!value.isObject())
        return std::unexpected(DecodingError::wrongType);
    QMap<QString, QString> map;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString())
            return std::unexpected(DecodingError::wrongType);
        map.insert(it.key(), it.value().toString());
    }
    return std::optional<QMap<QString, QString>>(std::move(map));
}

} // namespace

VorlaProfileRow::VorlaProfileRow(const VorlaProfile &profile, const QUuid &ownerId)
    : id(profile.id)
    , userId(ownerId)
    , profileText(profile.profileText)
    , generatedAt(profile.generatedAt)
    , sampleCountAtGeneration(profile.sampleCountAtGeneration)
    , isStale(profile.isStale)
    , createdAt(profile.generatedAt)
    , updatedAt(profile.updatedAt)
{
    const QMap<QString, QString> scoped = profile.scopedProfiles();
    if (!scoped.isEmpty())
        scopedProfiles = scoped;
}

VorlaProfile VorlaProfileRow::toProfile(const Clock *clock) const
{
    return toProfile((clock ? clock : Clock::system())->now());
}

VorlaProfile VorlaProfileRow::toProfile(const QDateTime &now) const
{
    VorlaProfile profile;
    profile.id = id;
    profile.profileText = profileText.value_or(QString());
    profile.generatedAt = generatedAt.value_or(now);
    profile.sampleCountAtGeneration = sampleCountAtGeneration.value_or(0);
    profile.isStale = isStale.value_or(false);
    profile.updatedAt = updatedAt.value_or(now);
    profile.version = 0;
    if (scopedProfiles && !scopedProfiles->isEmpty())
        profile.setScopedProfiles(*scopedProfiles);
    return profile;
}

std::expected<VorlaProfileRow, DecodingError> VorlaProfileRow::decode(const QJsonValue &json)
{
    if (!json.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject o = json.toObject();
    VorlaProfileRow row;
    StrictReader r;
    r.required(row.id, uuid(o.value(QLatin1String("id"))));
    r.required(row.userId, uuid(o.value(QLatin1String("user_id"))));
    r.optional(row.profileText, string(o.value(QLatin1String("profile_text"))));
    r.optional(row.generatedAt, isoDate(o.value(QLatin1String("generated_at"))));
    r.optional(row.sampleCountAtGeneration, integer(o.value(QLatin1String("sample_count_at_generation"))));
    r.optional(row.isStale, boolean(o.value(QLatin1String("is_stale"))));
    r.optional(row.createdAt, isoDate(o.value(QLatin1String("created_at"))));
    r.optional(row.updatedAt, isoDate(o.value(QLatin1String("updated_at"))));
    r.optional(row.scopedProfiles, textMap(o.value(QLatin1String("scoped_profiles_json"))));
    if (const std::optional<DecodingError> error = r.error())
        return std::unexpected(*error);
    return row;
}

std::expected<QJsonObject, EncodingError> VorlaProfileRow::encode() const
{
    ObjectWriter w;
    w.putUuid(QStringLiteral("id"), id);
    w.putUuid(QStringLiteral("user_id"), userId);
    w.put(QStringLiteral("profile_text"), profileText);
    w.putIsoDate(QStringLiteral("generated_at"), generatedAt);
    w.put(QStringLiteral("sample_count_at_generation"), sampleCountAtGeneration);
    w.put(QStringLiteral("is_stale"), isStale);
    w.putIsoDate(QStringLiteral("created_at"), createdAt);
    w.putIsoDate(QStringLiteral("updated_at"), updatedAt);
    if (scopedProfiles) {
        QJsonObject map;
        for (auto it = scopedProfiles->begin(); it != scopedProfiles->end(); ++it)
            map.insert(it.key(), it.value());
        w.put(QStringLiteral("scoped_profiles_json"), QJsonValue(map));
    }
    return w.result();
}
