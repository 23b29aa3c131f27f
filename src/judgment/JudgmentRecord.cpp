#include "JudgmentRecord.h"

#include "JsonFields.h"

std::expected<JudgmentRecord, DecodingError> JudgmentRecord::decode(const QJsonValue &json)
{
    if (!json.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject row = json.toObject();
    const auto value = [&row](const char *key) { return row.value(QLatin1String(key)); };
    JsonFields::StrictReader read;
    JudgmentRecord record;
    std::optional<QString> verdict;
    read.required(record.id, JsonFields::uuid(value("id")));
    read.required(record.userID, JsonFields::uuid(value("user_id")));
    read.optional(record.sampleID, JsonFields::uuid(value("sample_id")));
    read.required(record.status, JsonFields::string(value("status")));
    read.required(record.startedAt, JsonFields::isoDate(value("started_at")));
    read.optional(record.completedAt, JsonFields::isoDate(value("completed_at")));
    read.optional(record.summaryText, JsonFields::string(value("summary_text")));
    read.optional(record.judgmentInsight, JsonFields::string(value("judgment_insight")));
    read.optional(verdict, JsonFields::string(value("verdict")));
    read.optional(record.verdictNote, JsonFields::string(value("verdict_note")));
    read.optional(record.coachingLine, JsonFields::string(value("coaching_line")));
    read.optional(record.critiqueTags, JsonFields::strings(value("critique_tags")));
    read.optional(record.structuredCritique,
                  JsonFields::record<JudgmentCritique>(value("structured_critique"), JudgmentCritique::decode));
    read.required(record.clientPlatform, JsonFields::string(value("client_platform")));
    read.optional(record.consentSnapshot,
                  JsonFields::record<JudgmentConsent>(value("consent_snapshot"), JudgmentConsent::decode));
    read.optional(record.sample, JsonFields::record<JudgmentSampleRow>(value("sample"), JudgmentSampleRow::decode));
    if (read.error())
        return std::unexpected(*read.error());
    if (verdict) {
        record.verdict = JudgmentVerdicts::fromRawValue(*verdict);
        if (!record.verdict)
            return std::unexpected(DecodingError::invalidValue);
    }
    return record;
}
