#include "JudgmentRows.h"

#include "AppInfo.h"
#include "DateCoding.h"
#include "UuidText.h"

#include <QJsonArray>

namespace {

const QString templateID = QStringLiteral("core.v2");
constexpr int templateVersion = 2;

QString timestamp(const QDateTime &date)
{
    return DateCoding::toIso8601WholeSeconds(date);
}

// The keys every turn row starts with.
QJsonObject turnBase(const JudgmentDraft &draft, const QUuid &id, int turnIndex, const QString &role,
                     const QString &prompt, const QString &userText)
{
    return {{QStringLiteral("id"), UuidText::upper(id)},
            {QStringLiteral("interview_id"), UuidText::upper(draft.id)},
            {QStringLiteral("user_id"), UuidText::upper(draft.userID)},
            {QStringLiteral("turn_index"), turnIndex},
            {QStringLiteral("turn_role"), role},
            {QStringLiteral("ai_prompt_text"), prompt},
            {QStringLiteral("user_text"), userText},
            {QStringLiteral("input_method"), QStringLiteral("typed")},
            {QStringLiteral("prompt_template_id"), templateID},
            {QStringLiteral("prompt_template_version"), templateVersion}};
}

} // namespace

namespace JudgmentRows {

QString appVersion()
{
    const QString version = AppInfo::version();
    return version.isEmpty() ? QStringLiteral("unknown") : version;
}

QJsonObject interviewStart(const JudgmentDraft &draft, const QString &appVersion)
{
    const QString designID = UuidText::upper(draft.design.id);
    return {{QStringLiteral("id"), UuidText::upper(draft.id)},
            {QStringLiteral("user_id"), UuidText::upper(draft.userID)},
            {QStringLiteral("sample_id"), designID},
            {QStringLiteral("stimulus_id"), designID},
            {QStringLiteral("source"), draft.source},
            {QStringLiteral("mode"), QStringLiteral("writing")},
            {QStringLiteral("client_platform"), QStringLiteral("macos")},
            {QStringLiteral("schema_version"), 2},
            {QStringLiteral("taxonomy_version"), 1},
            {QStringLiteral("prompt_template_id"), templateID},
            {QStringLiteral("prompt_template_version"), templateVersion},
            {QStringLiteral("app_version"), appVersion.isEmpty() ? QStringLiteral("unknown") : appVersion},
            {QStringLiteral("consent_snapshot"), draft.consent.toJson()},
            {QStringLiteral("image_metadata"),
             QJsonObject{{QStringLiteral("name"), draft.design.name},
                         {QStringLiteral("screenshot_path"), draft.design.screenshotPath}}},
            {QStringLiteral("status"), QStringLiteral("in_progress")}};
}

QJsonObject verdictUpdate(const JudgmentDraft &draft, const QDateTime &now)
{
    return {{QStringLiteral("verdict"), draft.verdict ? JudgmentVerdicts::rawValue(*draft.verdict) : QString()},
            {QStringLiteral("verdict_note"), draft.verdictNote},
            {QStringLiteral("duration_ms"), draft.durationMs(now)},
            {QStringLiteral("status"), QStringLiteral("processing")}};
}

QJsonObject answerTurn(const JudgmentDraft &draft, int index, const QDateTime &now)
{
    const JudgmentAnswer &answer = draft.answers.at(index);
    QJsonObject row = turnBase(draft, answer.id, index, JudgmentPrompts::rawValue(answer.prompt),
                               JudgmentPrompts::question(answer.prompt), answer.text);
    row.insert(QStringLiteral("user_started_at"), timestamp(answer.startedAt));
    row.insert(QStringLiteral("user_ended_at"), timestamp(answer.savedAt.value_or(now)));
    if (answer.pins.isEmpty()) {
        row.insert(QStringLiteral("evidence_regions"), QJsonValue::Null);
    } else {
        QJsonArray pins;
        for (const JudgmentPin &pin : answer.pins)
            pins.append(pin.toJson());
        row.insert(QStringLiteral("evidence_regions"), pins);
    }
    return row;
}

QJsonObject followupTurn(const JudgmentDraft &draft, const JudgmentFollowup &followup)
{
    QJsonObject row = turnBase(draft, followup.id, followup.turnIndex, QStringLiteral("followup"), followup.question,
                               followup.answer);
    row.insert(QStringLiteral("user_started_at"), timestamp(followup.askedAt));
    if (followup.answeredAt)
        row.insert(QStringLiteral("user_ended_at"), timestamp(*followup.answeredAt));
    if (followup.model)
        row.insert(QStringLiteral("followup_model"), *followup.model);
    return row;
}

QJsonObject verdictTurn(const JudgmentDraft &draft)
{
    QString text = draft.verdict ? JudgmentVerdicts::label(*draft.verdict) : QString();
    if (!draft.verdictNote.isEmpty())
        text += QStringLiteral(" \u2014 ") + draft.verdictNote;
    return turnBase(draft, draft.verdictTurnID, 4 + draft.followupCount(), QStringLiteral("verdict"),
                    JudgmentVerdicts::question(), text);
}

QJsonObject settingsUpdate(const JudgmentSettings &settings)
{
    return {{QStringLiteral("interviews_save_archive"), settings.interviewsSaveArchive},
            {QStringLiteral("interviews_allow_training"), settings.interviewsAllowTraining},
            {QStringLiteral("interviews_mcp_summaries"), settings.interviewsMcpSummaries},
            {QStringLiteral("interviews_mcp_transcripts"), settings.interviewsMcpTranscripts}};
}

QJsonObject followupRequest(const JudgmentDraft &draft, int index)
{
    const JudgmentAnswer &answer = draft.answers.at(index);
    QJsonArray prior;
    for (int i = std::max(0, index - 3); i < index; ++i) {
        const JudgmentAnswer &earlier = draft.answers.at(i);
        prior.append(QJsonObject{{QStringLiteral("role"), JudgmentPrompts::rawValue(earlier.prompt)},
                                 {QStringLiteral("prompt"), JudgmentPrompts::question(earlier.prompt)},
                                 {QStringLiteral("response"), earlier.text}});
    }
    QJsonObject context{{QStringLiteral("name"), draft.design.name}};
    if (draft.design.category)
        context.insert(QStringLiteral("category"), *draft.design.category);
    if (draft.design.platform)
        context.insert(QStringLiteral("platform"), *draft.design.platform);
    return {{QStringLiteral("interview_id"), UuidText::upper(draft.id)},
            {QStringLiteral("turn_role"), JudgmentPrompts::rawValue(answer.prompt)},
            {QStringLiteral("user_text"), answer.text},
            {QStringLiteral("want_audio"), false},
            {QStringLiteral("prior_turns"), prior},
            {QStringLiteral("design_context"), context}};
}

QJsonObject summarizeRequest(const QUuid &judgmentID)
{
    return {{QStringLiteral("interview_id"), UuidText::upper(judgmentID)}};
}

std::optional<JudgmentFollowupQuestion> followupQuestion(const QJsonValue &reply)
{
    const QJsonObject object = reply.toObject();
    const QJsonValue should = object.value(QLatin1String("should_followup"));
    const QJsonValue text = object.value(QLatin1String("followup_text"));
    if (!should.isBool() || !should.toBool() || !text.isString())
        return std::nullopt;
    const QString question = text.toString().trimmed();
    if (question.isEmpty())
        return std::nullopt;
    const QJsonValue model = object.value(QLatin1String("model"));
    return JudgmentFollowupQuestion{question, model.isString() ? std::optional<QString>(model.toString()) : std::nullopt};
}

bool summaryWasEmpty(const QJsonValue &reply)
{
    const QJsonValue empty = reply.toObject().value(QLatin1String("empty"));
    return empty.isBool() && empty.toBool();
}

} // namespace JudgmentRows
