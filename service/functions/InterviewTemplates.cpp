#include "InterviewTemplates.h"

#include <QJsonArray>
#include <QMap>
#include <QRegularExpression>

namespace {

// An answer shorter than this gets a follow-up question.
constexpr int fullAnswerWords = 12;

qsizetype wordCount(const QString &text)
{
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).size();
}

QString followupQuestion(const QString &role)
{
    if (role == QLatin1String("intent"))
        return QStringLiteral("What on the screen tells you that first — which element carries that purpose?");
    if (role == QLatin1String("positive"))
        return QStringLiteral("Which detail makes that work, and what would be lost without it?");
    if (role == QLatin1String("counterfactual"))
        return QStringLiteral("What would the screen gain from that change, and what might it cost?");
    return QStringLiteral("Why is that worth protecting — what would break if someone changed it?");
}

// The critique's themes: words of the answers mapped to a few design areas.
QStringList critiqueTags(const QString &text)
{
    static const QList<QPair<QString, QStringList>> themes{
        {QStringLiteral("hierarchy"), {QStringLiteral("hierarchy"), QStringLiteral("focus"), QStringLiteral("emphasis"), QStringLiteral("first")}},
        {QStringLiteral("typography"), {QStringLiteral("type"), QStringLiteral("font"), QStringLiteral("text"), QStringLiteral("heading")}},
        {QStringLiteral("color"), {QStringLiteral("colour"), QStringLiteral("color"), QStringLiteral("contrast"), QStringLiteral("palette")}},
        {QStringLiteral("spacing"), {QStringLiteral("spacing"), QStringLiteral("padding"), QStringLiteral("whitespace"), QStringLiteral("cramped"), QStringLiteral("dense")}},
        {QStringLiteral("layout"), {QStringLiteral("layout"), QStringLiteral("grid"), QStringLiteral("align"), QStringLiteral("column")}},
        {QStringLiteral("copy"), {QStringLiteral("copy"), QStringLiteral("wording"), QStringLiteral("label"), QStringLiteral("headline")}},
        {QStringLiteral("navigation"), {QStringLiteral("navigation"), QStringLiteral("menu"), QStringLiteral("tab"), QStringLiteral("button")}},
    };
    const QString lower = text.toLower();
    QStringList tags;
    for (const auto &theme : themes) {
        if (std::any_of(theme.second.begin(), theme.second.end(), [&](const QString &word) { return lower.contains(word); }))
            tags.append(theme.first);
    }
    return tags;
}

// The text's first sentence, ending with its own stop or, when it has none, a full stop, so
// that the sentences of a summary never run together.
QString firstSentence(const QString &text)
{
    const QString trimmed = text.simplified();
    const qsizetype end = trimmed.indexOf(QRegularExpression(QStringLiteral("[.!?…](\\s|$)")));
    if (end >= 0)
        return trimmed.left(end + 1);
    static const QRegularExpression trailing(QStringLiteral("[\\s,;:–—-]+$"));
    QString sentence = trimmed;
    sentence.remove(trailing);
    return sentence.isEmpty() ? sentence : sentence + u'.';
}

QString summaryText(const InterviewTranscript &interview)
{
    const QMap<QString, QString> &answers = interview.answers;
    QStringList parts;
    const QString name = interview.designName.isEmpty() ? QStringLiteral("this design") : QStringLiteral("“%1”").arg(interview.designName);
    const QString verdict = interview.verdictLabel();
    parts.append(verdict.isEmpty() ? QStringLiteral("You judged %1.").arg(name)
                                   : QStringLiteral("You judged %1: %2.").arg(name, verdict));
    if (const QString intent = answers.value(QStringLiteral("intent")); !intent.isEmpty())
        parts.append(QStringLiteral("You read its purpose as: %1").arg(firstSentence(intent)));
    if (!interview.verdictNote.trimmed().isEmpty())
        parts.append(QStringLiteral("Your note: %1").arg(firstSentence(interview.verdictNote)));
    return parts.join(u' ');
}

QString insight(const QMap<QString, QString> &answers)
{
    const qsizetype working = wordCount(answers.value(QStringLiteral("positive")));
    const qsizetype change = wordCount(answers.value(QStringLiteral("counterfactual")));
    if (change > working * 1.5)
        return QStringLiteral("You wrote most about what to change: your eye goes to improvement first.");
    if (working > change * 1.5)
        return QStringLiteral("You wrote most about what works: your eye goes to strengths first.");
    return QStringLiteral("You weighed strengths and changes about evenly.");
}

// A short answer ties its point to the screen when it pins it there; only short answers
// without pins get the tip.
QString coachingLine(const QMap<QString, QString> &answers, const QSet<QString> &pinned)
{
    bool anyLoose = false;
    for (auto it = answers.cbegin(); it != answers.cend(); ++it)
        anyLoose = anyLoose || (wordCount(it.value()) < fullAnswerWords && !pinned.contains(it.key()));
    return anyLoose ? QStringLiteral("Next time, tie each point to one element on the screen — it makes the critique easier to act on.")
                    : QStringLiteral("Keep naming the element behind each point: it makes your critique easy to act on.");
}

} // namespace

namespace InterviewTemplates {

QJsonObject followup(const QJsonObject &body)
{
    const QString role = body.value(QStringLiteral("turn_role")).toString();
    const QString answer = body.value(QStringLiteral("user_text")).toString();
    // A short answer gets a question about its reason; a full one needs none.
    const bool ask = wordCount(answer) < fullAnswerWords && !answer.trimmed().isEmpty();
    return QJsonObject{{QStringLiteral("followup_text"), ask ? QJsonValue(followupQuestion(role)) : QJsonValue()},
                       {QStringLiteral("should_followup"), ask},
                       {QStringLiteral("model"), QLatin1String(modelName)}};
}

InterviewSummary summary(const InterviewTranscript &interview)
{
    const QMap<QString, QString> &answers = interview.answers;
    const QString all = QStringList(answers.values()).join(u' ') + u' ' + interview.followupAnswers.join(u' ');
    const QJsonObject critique{{QStringLiteral("what_worked"), answers.value(QStringLiteral("positive"))},
                               {QStringLiteral("what_to_change"), answers.value(QStringLiteral("counterfactual"))},
                               {QStringLiteral("what_to_protect"), answers.value(QStringLiteral("restraint"))}};
    return {summaryText(interview), insight(answers), coachingLine(answers, interview.pinnedAnswers), critiqueTags(all),
            critique};
}

} // namespace InterviewTemplates
