#include "SampleSummary.h"

#include "DesignTokens.h"
#include "Sample.h"
#include "SavedSample.h"

#include <QJsonArray>

namespace {

QString paletteText(const QList<ColorToken> &colors)
{
    QStringList parts;
    parts.reserve(colors.size());
    for (const ColorToken &color : colors)
        parts.append(color.hex + QStringLiteral(" (") + color.role + u')');
    return parts.join(QStringLiteral(", "));
}

void putIfSet(QJsonObject &object, const QString &key, const std::optional<QString> &value)
{
    if (value)
        object.insert(key, *value);
}

void takeTokens(SampleSummary &summary, const DesignTokens &tokens)
{
    summary.colors = paletteText(tokens.colors);
    summary.fontSize = tokens.fontSize;
    summary.fontWeight = tokens.fontWeight;
    summary.borderRadius = tokens.borderRadius;
    summary.padding = tokens.padding;
    summary.shadow = tokens.shadow;
    summary.spacing = tokens.spacing;
}

} // namespace

SampleSummary SampleSummary::fromSample(const Sample &sample)
{
    SampleSummary summary;
    summary.name = sample.name;
    summary.category = sample.categoryName;
    summary.note = sample.note;
    summary.tags = sample.tags();
    takeTokens(summary, sample.tokens());
    summary.isFavorite = sample.isFavorite;
    summary.platform = sample.platform;
    return summary;
}

SampleSummary SampleSummary::fromSavedSample(const SavedSample &saved)
{
    SampleSummary summary;
    summary.name = saved.name;
    summary.category = saved.categoryName;
    summary.note = saved.note;
    summary.tags = saved.tags;
    if (saved.tokens)
        takeTokens(summary, *saved.tokens);
    else
        summary.colors = saved.colorsHex.join(QStringLiteral(", "));
    summary.platform = saved.platform;
    return summary;
}

QString SampleSummary::promptLine() const
{
    QString line = QStringLiteral("- ") + name + QStringLiteral(" (") + category + u')';
    if (note)
        line += QStringLiteral(" — \"") + *note + u'"';
    if (!tags.isEmpty())
        line += QStringLiteral(" [tags: ") + tags.join(QStringLiteral(", ")) + u']';
    if (!colors.isEmpty())
        line += QStringLiteral(" colors: ") + colors;
    if (fontSize) {
        line += QStringLiteral(" font: ") + *fontSize;
        if (fontWeight)
            line += u'/' + *fontWeight;
    }
    if (borderRadius)
        line += QStringLiteral(" radius: ") + *borderRadius;
    if (padding)
        line += QStringLiteral(" padding: ") + *padding;
    if (shadow)
        line += QStringLiteral(" shadow: ") + *shadow;
    return line;
}

QJsonObject SampleSummary::requestDictionary() const
{
    QJsonObject object{{QStringLiteral("name"), name},
                       {QStringLiteral("category"), category},
                       {QStringLiteral("tags"), QJsonArray::fromStringList(tags)},
                       {QStringLiteral("colors"), colors},
                       {QStringLiteral("isFavorite"), isFavorite}};
    putIfSet(object, QStringLiteral("note"), note);
    putIfSet(object, QStringLiteral("platform"), platform);
    putIfSet(object, QStringLiteral("fontSize"), fontSize);
    putIfSet(object, QStringLiteral("fontWeight"), fontWeight);
    putIfSet(object, QStringLiteral("borderRadius"), borderRadius);
    putIfSet(object, QStringLiteral("padding"), padding);
    putIfSet(object, QStringLiteral("shadow"), shadow);
    return object;
}
