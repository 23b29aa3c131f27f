#include "ProfileModelPrompt.h"

#include <QJsonArray>
#include <QMap>
#include <QStringList>

namespace {

const QString antiMarker = QStringLiteral("---ANTI_PREFERENCES---");
const QString scopedMarker = QStringLiteral("---SCOPED_PROFILE:");

QString sampleLine(const QJsonObject &sample)
{
    QString line = QStringLiteral("- ") + sample.value(QStringLiteral("name")).toString() + QStringLiteral(" (")
                   + sample.value(QStringLiteral("category")).toString() + u')';
    if (sample.value(QStringLiteral("isFavorite")).toBool())
        line += QStringLiteral(" [favorite]");
    const QStringList tags = sample.value(QStringLiteral("tags")).toVariant().toStringList();
    if (!tags.isEmpty())
        line += QStringLiteral(" [tags: ") + tags.join(QStringLiteral(", ")) + u']';
    for (const char *key : {"colors", "fontSize", "fontWeight", "borderRadius", "padding", "shadow", "platform"}) {
        const QString value = sample.value(QLatin1String(key)).toString();
        if (!value.isEmpty())
            line += u' ' + QLatin1String(key) + QStringLiteral(": ") + value;
    }
    return line;
}

} // namespace

namespace ProfileModelPrompt {

QString userText(const QJsonObject &body)
{
    QString text = QStringLiteral("Here are the design samples this user saved (favorites weigh more):\n\n");
    for (const QJsonValue &sample : body.value(QStringLiteral("samples")).toArray())
        text += sampleLine(sample.toObject()) + u'\n';
    text += QStringLiteral("\nWrite a concise profile of 3 to 6 sentences about this person's aesthetic sensibility: colour, "
                           "typography, spacing and density, shape language, depth, and the overall vibe.");
    const QJsonObject ratings = body.value(QStringLiteral("ratings_summary")).toObject();
    if (!ratings.isEmpty()) {
        text += QStringLiteral("\n\nThe user has also rated %1 community designs: loved (%2): %3; disliked (%4): %5; neutral (%6): %7.")
                    .arg(ratings.value(QStringLiteral("total")).toInt())
                    .arg(ratings.value(QStringLiteral("loved_count")).toInt())
                    .arg(ratings.value(QStringLiteral("loved_patterns")).toString())
                    .arg(ratings.value(QStringLiteral("disliked_count")).toInt())
                    .arg(ratings.value(QStringLiteral("disliked_patterns")).toString())
                    .arg(ratings.value(QStringLiteral("neutral_count")).toInt())
                    .arg(ratings.value(QStringLiteral("neutral_patterns")).toString());
        text += QStringLiteral("\nThen, on a new line, write exactly \"") + antiMarker
                + QStringLiteral("\" followed by 2 to 4 bullet points on design patterns this user consistently dislikes.");
    }
    for (const QJsonValue &category : body.value(QStringLiteral("scoped_categories")).toArray())
        text += QStringLiteral("\nThen, on a new line, write exactly \"") + scopedMarker + category.toString()
                + QStringLiteral("---\" followed by a mini profile of 2 to 3 sentences specific to ") + category.toString()
                + QStringLiteral(" designs.");
    text += QStringLiteral("\n\nUse qualitative language only: no hex codes, pixel values or font weights.");
    return text;
}

QJsonObject reply(const QString &text, const QJsonObject &body)
{
    QStringList profile;
    QStringList anti;
    QMap<QString, QStringList> scoped;
    QString section;
    for (const QString &line : text.split(u'\n')) {
        const QString marker = line.trimmed();
        if (marker == antiMarker)
            section = antiMarker;
        else if (marker.startsWith(scopedMarker) && marker.endsWith(QLatin1String("---")))
            section = marker.mid(scopedMarker.size(), marker.size() - scopedMarker.size() - 3).trimmed();
        else if (section.isEmpty())
            profile.append(line);
        else if (section == antiMarker)
            anti.append(line);
        else
            scoped[section].append(line);
    }
    QJsonObject answer{{QStringLiteral("content"), profile.join(u'\n').trimmed()}, {QStringLiteral("source"), QStringLiteral("model")}};
    if (body.contains(QStringLiteral("ratings_summary")) && !anti.isEmpty())
        answer.insert(QStringLiteral("anti_preferences"), anti.join(u'\n').trimmed());
    if (!scoped.isEmpty()) {
        QJsonObject profiles;
        for (auto it = scoped.constBegin(); it != scoped.constEnd(); ++it)
            profiles.insert(it.key(), it.value().join(u'\n').trimmed());
        answer.insert(QStringLiteral("scoped_profiles"), profiles);
    }
    return answer;
}

} // namespace ProfileModelPrompt
