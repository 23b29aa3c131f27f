#include "VorlaProfileSignals.h"

#include "TextMetrics.h"
#include "TextTrim.h"

#include <QRegularExpressionMatch>

namespace {

constexpr auto unicode = QRegularExpression::UseUnicodePropertiesOption;
constexpr auto caseInsensitive = QRegularExpression::CaseInsensitiveOption;

// A label line such as "What you avoid:" is skipped below this length.
constexpr int labelLengthLimit = 60;

QRegularExpression pattern(const QString &text, QRegularExpression::PatternOptions options = {})
{
    return QRegularExpression(text, options | unicode);
}

QString upperFirst(const QString &text)
{
    return text.left(1).toUpper() + text.mid(1);
}

bool startsUpperCase(const QString &text)
{
    return !text.isEmpty() && text.at(0).isUpper();
}

// Copies the text, giving each match of `regex` to `rule` with its groups (a group that took
// no part is empty). A rule that gives nothing keeps the match as it was.
template<typename Rule>
QString replaceMatches(const QString &text, const QRegularExpression &regex, Rule rule)
{
    if (!regex.isValid())
        return text;
    QString result;
    result.reserve(text.size());
    qsizetype copied = 0;
    QRegularExpressionMatchIterator matches = regex.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        result += QStringView(text).mid(copied, match.capturedStart() - copied);
        const std::optional<QString> replaced = rule(match.capturedTexts());
        result += replaced ? *replaced : match.captured(0);
        copied = match.capturedEnd();
    }
    result += QStringView(text).mid(copied);
    return result;
}

QString group(const QStringList &groups, int index)
{
    return groups.value(index);
}

// "The user's palette" → "Your palette"; "this designer’s eye" → "your eye".
QString replacePossessive(const QString &text)
{
    const QRegularExpression possessive = pattern(
        QStringLiteral(R"(\b(?:this|the)\s+(?:person|user|designer|individual)['\x{2019}]s\b)"), caseInsensitive);
    return replaceMatches(text, possessive, [](const QStringList &groups) -> std::optional<QString> {
        return startsUpperCase(group(groups, 0)) ? QStringLiteral("Your") : QStringLiteral("your");
    });
}

bool isThirdPersonVerb(const QString &lowerVerb)
{
    return VorlaProfileSignals::thirdPersonVerbs().contains(lowerVerb);
}

// "She consistently favors" → "You consistently favor"; "They prefer" → "You prefer".
QString rewriteSubject(const QString &text)
{
    static const QSet<QString> pluralVerbs{QStringLiteral("are"), QStringLiteral("have"), QStringLiteral("do"),
                                           QStringLiteral("were")};
    const QRegularExpression subjectVerb = pattern(
        QStringLiteral(R"(\b((?:this|the)\s+(?:person|user|designer|individual)|they|he or she|she|he)\s+((?:\w+ly\s+)?)(\w+))"),
        caseInsensitive);
    return replaceMatches(text, subjectVerb, [](const QStringList &groups) -> std::optional<QString> {
        const QString subject = group(groups, 1);
        const QString adverb = group(groups, 2);
        const QString verb = group(groups, 3);
        const QString pronoun = startsUpperCase(subject) ? QStringLiteral("You ") : QStringLiteral("you ");
        const QString lowerVerb = verb.toLower();
        if (subject.toLower() == QLatin1String("they")) {
            const bool agrees = isThirdPersonVerb(lowerVerb + QLatin1Char('s'))
                || isThirdPersonVerb(lowerVerb + QLatin1String("es")) || pluralVerbs.contains(lowerVerb);
            return agrees ? std::optional<QString>(pronoun + adverb + verb) : std::nullopt;
        }
        if (!isThirdPersonVerb(lowerVerb))
            return std::nullopt;
        return pronoun + adverb + VorlaProfileSignals::baseForm(verb);
    });
}

// "You prefer calm layouts and favors serif type" → "… and favor serif type".
QString rewriteCoordinated(const QString &text)
{
    static const QSet<QString> keptNouns{QStringLiteral("values"), QStringLiteral("likes")};
    const QRegularExpression coordinated
        = pattern(QStringLiteral(R"(\b(You|you)\b([^.!?]*?)\b(and|but|while|yet)\s+((?:\w+ly\s+)?)(\w+))"));
    return replaceMatches(text, coordinated, [](const QStringList &groups) -> std::optional<QString> {
        const QString lowerVerb = group(groups, 5).toLower();
        if (!isThirdPersonVerb(lowerVerb) || keptNouns.contains(lowerVerb))
            return std::nullopt;
        return group(groups, 1) + group(groups, 2) + group(groups, 3) + QLatin1Char(' ') + group(groups, 4)
            + VorlaProfileSignals::baseForm(group(groups, 5));
    });
}

// A bullet that starts with a third-person verb starts with its base form instead.
QString fixBulletVerb(const QString &line)
{
    const qsizetype space = line.indexOf(QLatin1Char(' '));
    const QString word = space < 0 ? line : line.left(space);
    if (!isThirdPersonVerb(word.toLower()))
        return line;
    return upperFirst(VorlaProfileSignals::baseForm(word)) + line.mid(word.size());
}

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case u'\n': case u'\r': case u'\v': case u'\f': case u'\x85': case u'\x2028': case u'\x2029':
        return true;
    default:
        return false;
    }
}

QStringList lines(const QString &text)
{
    QStringList result;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || isLineBreak(text.at(i))) {
            result.append(text.mid(start, i - start));
            start = i + 1;
        }
    }
    return result;
}

// The pieces of the rewritten text: bullets whole, other lines cut into sentences.
QStringList pieces(const QString &text)
{
    const QRegularExpression bullet = pattern(QStringLiteral(R"(^[-*•]\s+)"));
    const QRegularExpression numbering = pattern(QStringLiteral(R"(^\d+[.)]\s+)"));
    const QRegularExpression sentenceBreak = pattern(QStringLiteral(R"((?<=[.!?])\s+(?=[A-Z\x{201C}"]))"));
    QStringList result;
    for (const QString &rawLine : lines(text)) {
        QString line = TextTrim::spacesAndTabs(rawLine);
        if (line.isEmpty())
            continue;
        if (line.endsWith(QLatin1Char(':')) && TextMetrics::graphemeCount(line) < labelLengthLimit)
            continue;
        const bool isBullet = bullet.match(line).hasMatch();
        line.remove(bullet);
        line.remove(numbering);
        if (isBullet)
            result.append(fixBulletVerb(line));
        else
            result += line.split(sentenceBreak);
    }
    QStringList kept;
    for (const QString &piece : result) {
        const QString trimmed = TextTrim::spacesAndTabs(piece);
        if (!trimmed.isEmpty())
            kept.append(trimmed);
    }
    return kept;
}

} // namespace

const QSet<QString> &VorlaProfileSignals::thirdPersonVerbs()
{
    static const QSet<QString> verbs{
        QStringLiteral("gravitates"), QStringLiteral("favors"), QStringLiteral("favours"), QStringLiteral("prefers"),
        QStringLiteral("leans"), QStringLiteral("appreciates"), QStringLiteral("enjoys"), QStringLiteral("embraces"),
        QStringLiteral("avoids"), QStringLiteral("dislikes"), QStringLiteral("loves"), QStringLiteral("likes"),
        QStringLiteral("tends"), QStringLiteral("seems"), QStringLiteral("opts"), QStringLiteral("chooses"),
        QStringLiteral("responds"), QStringLiteral("admires"), QStringLiteral("seeks"), QStringLiteral("steers"),
        QStringLiteral("shies"), QStringLiteral("balances"), QStringLiteral("relies"), QStringLiteral("pairs"),
        QStringLiteral("combines"), QStringLiteral("emphasizes"), QStringLiteral("emphasises"),
        QStringLiteral("prioritizes"), QStringLiteral("prioritises"), QStringLiteral("values"), QStringLiteral("is"),
        QStringLiteral("has"), QStringLiteral("does"), QStringLiteral("was"), QStringLiteral("rejects"),
        QStringLiteral("eschews"), QStringLiteral("celebrates"), QStringLiteral("draws"), QStringLiteral("returns"),
        QStringLiteral("reaches"), QStringLiteral("keeps"), QStringLiteral("wants"), QStringLiteral("uses"),
        QStringLiteral("finds"), QStringLiteral("shows"), QStringLiteral("displays"), QStringLiteral("demonstrates"),
        QStringLiteral("exhibits"), QStringLiteral("veers"),
    };
    return verbs;
}

const QHash<QString, QString> &VorlaProfileSignals::irregularBaseForms()
{
    static const QHash<QString, QString> forms{
        {QStringLiteral("is"), QStringLiteral("are")},
        {QStringLiteral("has"), QStringLiteral("have")},
        {QStringLiteral("does"), QStringLiteral("do")},
        {QStringLiteral("was"), QStringLiteral("were")},
    };
    return forms;
}

const QRegularExpression &VorlaProfileSignals::avoidPattern()
{
    // Compiled inside the one-time initialisation, so that threads only ever read it.
    static const QRegularExpression avoid = [] {
        QRegularExpression compiled = pattern(
            QStringLiteral(R"(^(?:you\s+(?:\w+ly\s+)?)?(?:avoid|dislike|steer clear|shy away|reject|eschew|are (?:less|not) drawn|don[\x{2019}']t like|never)\b)"),
            caseInsensitive);
        compiled.optimize();
        return compiled;
    }();
    return avoid;
}

QString VorlaProfileSignals::baseForm(const QString &verb)
{
    QString lower = verb.toLower();
    const auto irregular = irregularBaseForms().constFind(lower);
    if (irregular != irregularBaseForms().cend())
        return *irregular;
    if (lower.endsWith(QLatin1String("ies"))) {
        lower.chop(3);
        return lower + QLatin1Char('y');
    }
    for (const QLatin1String sibilant : {QLatin1String("sses"), QLatin1String("shes"), QLatin1String("ches"),
                                         QLatin1String("xes"), QLatin1String("zes")}) {
        if (lower.endsWith(sibilant)) {
            lower.chop(2);
            return lower;
        }
    }
    if (lower.endsWith(QLatin1Char('s')))
        lower.chop(1);
    return lower;
}

QString VorlaProfileSignals::secondPerson(const QString &text)
{
    QString result = replacePossessive(text);
    result.replace(pattern(QStringLiteral(R"(\btheir\b)")), QStringLiteral("your"));
    result.replace(pattern(QStringLiteral(R"(\bTheir\b)")), QStringLiteral("Your"));
    result.replace(pattern(QStringLiteral(R"(\bthemselves\b)"), caseInsensitive), QStringLiteral("yourself"));
    result.replace(pattern(QStringLiteral(R"(\bthey['\x{2019}]re\b)")), QStringLiteral(u"you\u2019re"));
    result.replace(pattern(QStringLiteral(R"(\bThey['\x{2019}]re\b)")), QStringLiteral(u"You\u2019re"));
    result = rewriteSubject(result);
    return rewriteCoordinated(result);
}

VorlaProfileSignals::ParsedProfile VorlaProfileSignals::parseProfileText(const QString &text)
{
    QString stripped = text;
    stripped.remove(pattern(QStringLiteral(R"(\*\*|__)")));
    stripped.remove(pattern(QStringLiteral(R"((?m)^#+\s*)")));

    ParsedProfile parsed;
    parsed.text = secondPerson(stripped.trimmed());
    const QStringList found = pieces(parsed.text);
    if (found.isEmpty())
        return parsed;
    parsed.headline = found.first();
    const QRegularExpression &avoid = avoidPattern();
    for (const QString &piece : found.mid(1)) {
        VorlaProfilePoint point;
        point.text = piece;
        point.avoid = avoid.match(piece).hasMatch();
        parsed.points.append(point);
    }
    return parsed;
}
