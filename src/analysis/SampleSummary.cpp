#include "SampleSummary.h"

#include "DesignTokens.h"
#include "JsonFields.h"
#include "Sample.h"
#include "SavedSample.h"

namespace {

QString paletteText(const QList<ColorToken> &colors)
{
    QStringList parts;
    parts.reserve(colors.size());
    for (const ColorToken &color : colors)
        parts.append(color.hex + QStringLiteral(" (") + color.role + u')');
    return parts.join(QStringLiteral(", "));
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
    JsonFields::ObjectWriter w;
    w.put(QStringLiteral("name"), name);
    w.put(QStringLiteral("category"), category);
    w.put(QStringLiteral("tags"), tags);
    w.put(QStringLiteral("colors"), colors);
    w.put(QStringLiteral("isFavorite"), isFavorite);
    w.put(QStringLiteral("note"), note);
    w.put(QStringLiteral("platform"), platform);
    w.put(QStringLiteral("fontSize"), fontSize);
    w.put(QStringLiteral("fontWeight"), fontWeight);
    w.put(QStringLiteral("borderRadius"), borderRadius);
    w.put(QStringLiteral("padding"), padding);
    w.put(QStringLiteral("shadow"), shadow);
    return w.result().value_or(QJsonObject()); // texts and a Boolean: nothing can fail
}
