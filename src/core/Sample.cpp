#include "Sample.h"

#include "StorageURL.h"
#include "TextTrim.h"
#include "UuidText.h"

namespace SampleText {

QStringList splitTags(const QString &tagsRaw)
{
    QStringList tags;
    const QStringList pieces = tagsRaw.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &piece : pieces)
        tags.append(TextTrim::spacesAndTabs(piece));
    return tags;
}

} // namespace SampleText

QStringList Sample::tags() const
{
    return tagsRaw ? SampleText::splitTags(*tagsRaw) : QStringList();
}

DesignTokens Sample::tokens() const
{
    return DesignTokens::fromJsonOrEmpty(tokensData);
}

std::optional<QUrl> Sample::screenshotURL(const QUrl &projectURL) const
{
    return StorageURL::publicURL(QStringLiteral("screenshots"), screenshotPath, projectURL);
}

std::optional<QUrl> Sample::screenshotURL() const
{
    return StorageURL::publicURL(QStringLiteral("screenshots"), screenshotPath);
}

QStringList Sample::colorsHex() const
{
    QStringList hexes;
    for (const ColorToken &color : tokens().colors)
        hexes.append(color.hex);
    return hexes;
}

QString Sample::idText() const
{
    return UuidText::upper(id);
}
