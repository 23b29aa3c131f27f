#include "VorlaExportConfig.h"

#include "DateCoding.h"
#include "JsonFields.h"
#include "UserDefaults.h"

using namespace JsonFields;

std::expected<VorlaExportConfig::ChangelogEntry, DecodingError>
VorlaExportConfig::ChangelogEntry::decode(const QJsonValue &json)
{
    if (!json.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject o = json.toObject();
    ChangelogEntry entry;
    double seconds = 0;
    StrictReader r;
    r.required(entry.version, integer(o.value(QLatin1String("version"))));
    r.required(seconds, number(o.value(QLatin1String("date"))));
    r.required(entry.summary, string(o.value(QLatin1String("summary"))));
    if (const std::optional<DecodingError> error = r.error())
        return std::unexpected(*error);
    const std::optional<QDateTime> date = DateCoding::fromReferenceSeconds(seconds);
    if (!date)
        return std::unexpected(DecodingError::invalidValue);
    entry.date = *date;
    return entry;
}

std::expected<QJsonObject, EncodingError> VorlaExportConfig::ChangelogEntry::encode() const
{
    ObjectWriter w;
    w.put(QStringLiteral("version"), version);
    w.put(QStringLiteral("date"), DateCoding::toReferenceSeconds(date));
    w.put(QStringLiteral("summary"), summary);
    return w.result();
}

VorlaExportConfig VorlaExportConfig::fromUserDefaults(const UserDefaults &defaults)
{
    VorlaExportConfig config;
    const auto read = [&defaults](const char *key, bool fallback) {
        return defaults.boolValue(QLatin1String(key), fallback);
    };
    config.enableExport = read("enableSkillExport", true);
    config.exportToCodex = read("exportToCodex", true);
    config.exportToClaude = read("exportToClaude", true);
    config.exportToCursor = read("exportToCursor", true);
    config.includeSwipeInsights = read("includeSwipeInsights", true);
    config.includeAntiPreferences = read("includeAntiPreferences", true);
    config.includeSampleImages = read("includeSampleImages", true);
    config.includeAntiSlop = read("antiSlopEnabled", false);
    return config;
}

VorlaExportConfig VorlaExportConfig::fromUserDefaults()
{
    return fromUserDefaults(*UserDefaults::standard());
}
