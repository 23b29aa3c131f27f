#include "FlexibleTags.h"

#include "TextTrim.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace {

// A JSON list whose every element is a text; none for anything else.
std::optional<QStringList> textList(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    QStringList texts;
    for (const QJsonValue &element : value.toArray()) {
        if (!element.isString())
            return std::nullopt;
        texts.append(element.toString());
    }
    return texts;
}

QStringList pieces(const QJsonValue &value)
{
    if (const std::optional<QStringList> list = textList(value))
        return *list;
    if (!value.isString())
        return {};
    const QString text = value.toString();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error == QJsonParseError::NoError) {
        if (const std::optional<QStringList> list = textList(document.array()); list && document.isArray())
            return *list;
    }
    return text.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

} // namespace

namespace FlexibleTags {

QStringList decode(const QJsonValue &value)
{
    QStringList tags;
    QSet<QString> seen;
    for (const QString &piece : pieces(value)) {
        const QString tag = TextTrim::spacesAndTabs(piece);
        if (tag.isEmpty() || seen.contains(tag.toLower()))
            continue;
        seen.insert(tag.toLower());
        tags.append(tag);
    }
    return tags;
}

} // namespace FlexibleTags
