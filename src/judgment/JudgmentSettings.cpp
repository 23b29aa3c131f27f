#include "JudgmentSettings.h"

#include <QJsonObject>

namespace {

// Off for a missing or null switch; a switch of another type makes the row unreadable.
bool readSwitch(const QJsonObject &row, const char *key, bool &ok)
{
    const QJsonValue value = row.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return false;
    if (!value.isBool())
        ok = false;
    return value.toBool();
}

} // namespace

std::expected<JudgmentSettings, DecodingError> JudgmentSettings::decode(const QJsonValue &json)
{
    if (!json.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject row = json.toObject();
    bool ok = true;
    JudgmentSettings settings;
    settings.interviewsEnabled = readSwitch(row, "interviews_enabled", ok);
    settings.interviewsSaveArchive = readSwitch(row, "interviews_save_archive", ok);
    settings.interviewsAllowTraining = readSwitch(row, "interviews_allow_training", ok);
    settings.interviewsMcpSummaries = readSwitch(row, "interviews_mcp_summaries", ok);
    settings.interviewsMcpTranscripts = readSwitch(row, "interviews_mcp_transcripts", ok);
    if (!ok)
        return std::unexpected(DecodingError::wrongType);
    return settings;
}
