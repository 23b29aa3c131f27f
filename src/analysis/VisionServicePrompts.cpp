// The texts sent to OpenAI on the own-key routes: the extraction prompt (prompts/extraction.txt)
// and the messages of profile synthesis.
#include "VisionService.h"

#include "SamplePlatform.h"

#include <QFile>
#include <QJsonArray>

#include <algorithm>

namespace {

const QString unspecifiedPlatform = QStringLiteral("unspecified");


const char introText[] = "Here are the design samples this user saved (favorites first; they weigh more):\n\n";

const char taskText[] = R"TEXT(
Write a concise profile of 3 to 6 sentences about this person's aesthetic sensibility. Where the samples show clear patterns, cover:
- Colour philosophy: warm or cool, muted or vibrant, the level of contrast
- Typography feel: light or heavy, compact or spacious
- Spacing and density: airy or dense, generous or tight
- Shape language: rounded or sharp, the use of borders
- Depth and elevation: shadows, flatness, layering
- Platform-specific preferences: how their taste differs across platforms
- The overall vibe, in one or two words)TEXT";

const char closingText[] = "\n\nUse qualitative language only: no hex codes, pixel values or font weights.";

// The prompts the local service forwards to a model too are kept in files of their own.
QString promptFile(const QString &name)
{
    QFile file(QStringLiteral(":/vorla/prompts/") + name);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

QString platformLabel(const QString &key)
{
    if (key == unspecifiedPlatform)
        return QStringLiteral("Platform Unspecified");
    return SamplePlatform::displayNames().value(key, key);
}

// The summaries one line each, grouped under a heading per platform when they span several.
QString samplesText(const QList<SampleSummary> &samples)
{
    QMap<QString, QList<SampleSummary>> groups;
    for (const SampleSummary &sample : samples)
        groups[sample.platform.value_or(unspecifiedPlatform)].append(sample);

    QString text;
    if (groups.size() <= 1) {
        for (const SampleSummary &sample : samples) {
            text += sample.promptLine();
            if (sample.platform)
                text += QStringLiteral(" [platform: ") + *sample.platform + u']';
            text += u'\n';
        }
        return text;
    }

    QStringList keys = groups.keys(); // ascending; the unspecified group goes last
    std::stable_partition(keys.begin(), keys.end(), [](const QString &key) { return key != unspecifiedPlatform; });
    for (const QString &key : keys) {
        const QList<SampleSummary> &group = groups[key];
        text += u'\n' + platformLabel(key) + QStringLiteral(" (") + QString::number(group.size())
                + (group.size() == 1 ? QStringLiteral(" sample") : QStringLiteral(" samples"))
                + QStringLiteral(", favorites first)\n");
        for (const SampleSummary &sample : group)
            text += sample.promptLine() + u'\n';
    }
    return text;
}

QString ratingsText(const RatingsSummary &ratings)
{
    QString text = QStringLiteral("\n\nThe user has also rated ") + QString::number(ratings.total)
                   + QStringLiteral(" community designs via swipe:");
    const auto group = [&text](const char *name, qint64 count, const QString &patterns) {
        if (count > 0)
            text += QStringLiteral("\n- ") + QLatin1String(name) + QStringLiteral(" (") + QString::number(count)
                    + QStringLiteral("): ") + patterns;
    };
    group("Loved", ratings.lovedCount, ratings.lovedPatterns);
    group("Disliked", ratings.dislikedCount, ratings.dislikedPatterns);
    group("Neutral", ratings.neutralCount, ratings.neutralPatterns);
    text += QStringLiteral("\nReinforce the traits of the loved designs, and draw the anti-preferences from the "
                           "disliked ones.");
    return text;
}

QString portfolioText(const QStringList &lines)
{
    QString text = QStringLiteral("\n\nThe user has also uploaded ") + QString::number(lines.size())
                   + QStringLiteral(" of their own designs (portfolio items):");
    for (const QString &line : lines)
        text += QStringLiteral("\n- ") + line;
    text += QStringLiteral("\nPortfolio items show what this person actually builds: weigh them as strong positive "
                           "signals.");
    return text;
}

// 1: "Nailed it"; 0, a missing or a non-integer rating: "Close but off"; else "Missed my vorla".
QString feedbackLabel(const QJsonValue &rating)
{
    const bool isInteger = rating.isDouble() && rating.toDouble() == double(rating.toInteger());
    const qint64 value = isInteger ? rating.toInteger() : 0;
    if (value == 1)
        return QStringLiteral("Nailed it");
    if (value == 0)
        return QStringLiteral("Close but off");
    return QStringLiteral("Missed my vorla");
}

QString feedbackText(const QList<QJsonObject> &entries)
{
    QString text = QStringLiteral("\n\nRecent feedback on AI output that used the current profile:");
    for (const QJsonObject &entry : entries) {
        text += QStringLiteral("\n- \"") + feedbackLabel(entry.value(QStringLiteral("rating"))) + u'"';
        const QJsonValue note = entry.value(QStringLiteral("feedback_text"));
        if (note.isString())
            text += QStringLiteral(" — \"") + note.toString() + u'"';
    }
    text += QStringLiteral("\nAdjust the profile to this feedback where it is relevant.");
    return text;
}

QString outputFormatText(bool hasRatings, const QStringList &scopedCategories)
{
    if (!hasRatings && scopedCategories.isEmpty())
        return QStringLiteral("\nReturn ONLY the profile text, no headers or labels.");
    QString text = QStringLiteral("\n\nOutput format:\nWrite the profile first.");
    if (hasRatings)
        text += QStringLiteral("\nThen, on a new line, write exactly \"---ANTI_PREFERENCES---\" followed by 2 to 4 "
                               "bullet points on design patterns this user consistently dislikes.");
    for (const QString &category : scopedCategories)
        text += QStringLiteral("\nThen, on a new line, write exactly \"---SCOPED_PROFILE:") + category
                + QStringLiteral("---\" followed by a mini profile of 2 to 3 sentences specific to ") + category
                + QStringLiteral(" designs.");
    return text;
}

QString userText(const ProfileSynthesisInput &input)
{
    const bool hasRatings = input.ratingsSummary && input.ratingsSummary->total >= 1;
    QString text = QString::fromUtf8(introText) + samplesText(input.samples) + QString::fromUtf8(taskText);
    if (hasRatings)
        text += ratingsText(*input.ratingsSummary);
    if (input.portfolioLines && !input.portfolioLines->isEmpty())
        text += portfolioText(*input.portfolioLines);
    if (input.recentFeedback && !input.recentFeedback->isEmpty())
        text += feedbackText(*input.recentFeedback);
    text += outputFormatText(hasRatings, input.scopedCategories.value_or(QStringList()));
    text += QString::fromUtf8(closingText);
    return text;
}

} // namespace

QString VisionService::extractionPrompt()
{
    static const QString text = promptFile(QStringLiteral("extraction.txt"));
    return text;
}

QJsonObject VisionService::synthesisChatRequest(const ProfileSynthesisInput &input)
{
    const QJsonObject system{{QStringLiteral("role"), QStringLiteral("system")},
                             {QStringLiteral("content"), promptFile(QStringLiteral("synthesis-system.txt"))}};
    const QJsonObject user{{QStringLiteral("role"), QStringLiteral("user")},
                           {QStringLiteral("content"), userText(input)}};
    return {{QStringLiteral("model"), QStringLiteral("gpt-4o-mini")},
            {QStringLiteral("messages"), QJsonArray{system, user}},
            {QStringLiteral("max_tokens"), 1000}};
}
