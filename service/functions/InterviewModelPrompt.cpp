#include "InterviewModelPrompt.h"

#include "ModelForward.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

constexpr qsizetype maxQuestionLength = 400;
constexpr qsizetype maxTags = 8;

const QStringList answerRoles{QStringLiteral("intent"), QStringLiteral("positive"), QStringLiteral("counterfactual"),
                              QStringLiteral("restraint")};

QString followupSystem()
{
    return QStringLiteral(
        "You interview a designer about one screen they are judging. After each answer, decide whether one short "
        "follow-up question would draw out the reason behind it: ask only when the answer is vague or gives no reason, "
        "and never repeat an earlier question. Reply with a JSON object only: {\"should_followup\": true or false, "
        "\"followup_text\": the question in one sentence of at most 25 words, or null}.");
}

QString summarySystem()
{
    return QStringLiteral(
        "You summarise a designer's judgment of one screen for them, speaking to them as \"you\". Reply with a JSON object "
        "only, with the keys \"summary_text\" (two or three sentences: the verdict and what the answers said), "
        "\"judgment_insight\" (one sentence on how this person judges: what their eye goes to first), \"coaching_line\" "
        "(one sentence of advice for their next critique), \"critique_tags\" (a list of at most five of: hierarchy, "
        "typography, color, spacing, layout, copy, navigation) and \"structured_critique\" (an object with \"what_worked\", "
        "\"what_to_change\" and \"what_to_protect\", one sentence each, drawn from the answers).");
}

QJsonObject jsonRequest(const QString &model, const QString &system, const QString &user, int maxTokens)
{
    QJsonObject chat = ModelForward::chatRequest(model, system, user, maxTokens);
    chat.insert(QStringLiteral("response_format"), QJsonObject{{QStringLiteral("type"), QStringLiteral("json_object")}});
    return chat;
}

// The reply's JSON object, also when the model wrapped it in a code fence.
QJsonObject replyObject(QString content)
{
    content = content.trimmed();
    if (content.startsWith(QLatin1String("```"))) {
        content.remove(0, content.indexOf(u'\n') + 1);
        if (content.endsWith(QLatin1String("```")))
            content.chop(3);
    }
    return QJsonDocument::fromJson(content.trimmed().toUtf8()).object();
}

QString sentence(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toString().simplified();
}

} // namespace

namespace InterviewModelPrompt {

QJsonObject followupRequest(const QString &model, const QJsonObject &body)
{
    const QJsonObject design = body.value(QStringLiteral("design_context")).toObject();
    QString user = QStringLiteral("Design: ") + design.value(QStringLiteral("name")).toString();
    for (const char *key : {"category", "platform"}) {
        const QString value = design.value(QLatin1String(key)).toString();
        if (!value.isEmpty())
            user += QStringLiteral("\n%1: %2").arg(QLatin1String(key), value);
    }
    const QJsonArray prior = body.value(QStringLiteral("prior_turns")).toArray();
    if (!prior.isEmpty())
        user += QStringLiteral("\n\nEarlier answers:");
    for (const QJsonValue &turn : prior) {
        user += QStringLiteral("\n- %1 (asked: %2): %3")
                    .arg(turn[QLatin1String("role")].toString(), turn[QLatin1String("prompt")].toString(),
                         turn[QLatin1String("response")].toString());
    }
    user += QStringLiteral("\n\nThe question was about: %1\nTheir answer: %2")
                .arg(body.value(QStringLiteral("turn_role")).toString(), body.value(QStringLiteral("user_text")).toString());
    return jsonRequest(model, followupSystem(), user, 300);
}

std::optional<QJsonObject> followupReply(const QString &content, const QString &model)
{
    const QJsonObject reply = replyObject(content);
    const QJsonValue ask = reply.value(QStringLiteral("should_followup"));
    if (!ask.isBool())
        return std::nullopt;
    const QString question = sentence(reply, "followup_text");
    if (ask.toBool() && (question.isEmpty() || question.size() > maxQuestionLength))
        return std::nullopt;
    return QJsonObject{{QStringLiteral("followup_text"), ask.toBool() ? QJsonValue(question) : QJsonValue()},
                       {QStringLiteral("should_followup"), ask.toBool()},
                       {QStringLiteral("model"), model}};
}

QJsonObject summaryRequest(const QString &model, const InterviewTranscript &interview)
{
    QString user = QStringLiteral("Design: ") + (interview.designName.isEmpty() ? QStringLiteral("(unnamed)") : interview.designName);
    if (const QString verdict = interview.verdictLabel(); !verdict.isEmpty())
        user += QStringLiteral("\nVerdict: ") + verdict;
    if (!interview.verdictNote.trimmed().isEmpty())
        user += QStringLiteral("\nTheir note: ") + interview.verdictNote.trimmed();
    user += QStringLiteral("\n\nTheir answers:");
    for (const QString &role : answerRoles) {
        if (interview.answers.contains(role))
            user += QStringLiteral("\n- %1: %2").arg(role, interview.answers.value(role));
    }
    for (const QString &answer : interview.followupAnswers)
        user += QStringLiteral("\n- follow-up: ") + answer;
    return jsonRequest(model, summarySystem(), user, 800);
}

std::optional<InterviewSummary> summaryReply(const QString &content, const InterviewSummary &templates)
{
    const QJsonObject reply = replyObject(content);
    InterviewSummary summary{sentence(reply, "summary_text"), sentence(reply, "judgment_insight"), sentence(reply, "coaching_line"),
                             templates.critiqueTags, templates.structuredCritique};
    if (summary.summaryText.isEmpty() || summary.judgmentInsight.isEmpty() || summary.coachingLine.isEmpty())
        return std::nullopt;
    const QJsonArray tags = reply.value(QStringLiteral("critique_tags")).toArray();
    if (!tags.isEmpty()) {
        summary.critiqueTags.clear();
        for (const QJsonValue &tag : tags) {
            const QString text = tag.toString().simplified().toLower();
            if (!text.isEmpty() && summary.critiqueTags.size() < maxTags && !summary.critiqueTags.contains(text))
                summary.critiqueTags.append(text);
        }
    }
    const QJsonObject critique = reply.value(QStringLiteral("structured_critique")).toObject();
    for (const char *key : {"what_worked", "what_to_change", "what_to_protect"}) {
        const QString text = sentence(critique, key);
        if (!text.isEmpty())
            summary.structuredCritique.insert(QLatin1String(key), text);
    }
    return summary;
}

} // namespace InterviewModelPrompt
