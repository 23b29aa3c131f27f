#include "JudgmentConsent.h"

#include "JsonFields.h"

std::expected<JudgmentConsent, DecodingError> JudgmentConsent::decode(const QJsonValue &json)
{
    if (!json.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject object = json.toObject();
    JsonFields::StrictReader read;
    JudgmentConsent consent;
    read.required(consent.allowTraining, JsonFields::boolean(object.value(QLatin1String("allow_training"))));
    read.required(consent.saveArchive, JsonFields::boolean(object.value(QLatin1String("save_archive"))));
    read.required(consent.mcpSummaries, JsonFields::boolean(object.value(QLatin1String("mcp_summaries"))));
    read.required(consent.mcpTranscripts, JsonFields::boolean(object.value(QLatin1String("mcp_transcripts"))));
    if (read.error())
        return std::unexpected(*read.error());
    return consent;
}

QJsonObject JudgmentConsent::toJson() const
{
    return {{QStringLiteral("allow_training"), allowTraining},
            {QStringLiteral("save_archive"), saveArchive},
            {QStringLiteral("mcp_summaries"), mcpSummaries},
            {QStringLiteral("mcp_transcripts"), mcpTranscripts}};
}
