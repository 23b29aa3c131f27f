#include "StyleWording.h"

#include "DesignTokenDescriptions.h"
#include "DesignTokens.h"

#include <QList>

#include <optional>

StyleWording::StyleWording(QObject *parent)
    : QObject(parent)
{
}

StyleWording::Corners StyleWording::corners(const QString &borderRadius)
{
    if (borderRadius == QLatin1String("none") || borderRadius == QLatin1String("0"))
        return Corners::sharp;
    const std::optional<qint64> value = DesignTokenDescriptions::wholeTextInteger(borderRadius);
    if (!value || *value <= 0)
        return Corners::rounded;
    if (*value <= 4)
        return Corners::subtle;
    if (*value <= 8)
        return Corners::moderate;
    if (*value <= 16)
        return Corners::well;
    return Corners::pill;
}

StyleWording::Shadow StyleWording::shadowKind(const QString &shadow)
{
    // Fully transparent or nearly so (an alpha written "0.0…") counts as no shadow.
    if (shadow == QLatin1String("none") || shadow.contains(QLatin1String("0.0"))
        || shadow.contains(QLatin1String("rgba(0,0,0,0)")))
        return Shadow::flat;
    const QList<qint64> numbers = DesignTokenDescriptions::spacedIntegers(shadow);
    if (numbers.size() < 3)
        return Shadow::light;
    return numbers.at(2) > 4 ? Shadow::noticeable : Shadow::subtle;
}

QString StyleWording::radiusLabel(const QString &borderRadius)
{
    switch (corners(borderRadius)) {
    case Corners::sharp: return QStringLiteral("Sharp corners");
    case Corners::rounded: return QStringLiteral("Rounded");
    case Corners::subtle: return QStringLiteral("Subtly rounded");
    case Corners::moderate: return QStringLiteral("Moderately rounded");
    case Corners::well: return QStringLiteral("Well-rounded");
    case Corners::pill: break;
    }
    return QStringLiteral("Pill-shaped");
}

QString StyleWording::cornerRadiusLabel(const QString &borderRadius)
{
    const Corners kind = corners(borderRadius);
    return kind == Corners::sharp ? radiusLabel(borderRadius) : radiusLabel(borderRadius) + QLatin1String(" corners");
}

QString StyleWording::shadowLabel(const QString &shadow)
{
    switch (shadowKind(shadow)) {
    case Shadow::flat: return QStringLiteral("Flat, no shadows");
    case Shadow::light: return QStringLiteral("Light elevation");
    case Shadow::subtle: return QStringLiteral("Subtle shadow");
    case Shadow::noticeable: break;
    }
    return QStringLiteral("Noticeable shadow");
}

QString StyleWording::shadowDescription(const QString &shadow)
{
    switch (shadowKind(shadow)) {
    case Shadow::subtle: return QStringLiteral("Subtle shadow depth");
    case Shadow::noticeable: return QStringLiteral("Noticeable shadow elevation");
    case Shadow::flat:
    case Shadow::light: break;
    }
    return shadowLabel(shadow);
}

QString StyleWording::fontSizeLabel(const QString &fontSize)
{
    const std::optional<qint64> value = DesignTokenDescriptions::wholeTextInteger(fontSize);
    if (!value)
        return QStringLiteral("Standard");
    if (*value <= 12)
        return QStringLiteral("Compact");
    if (*value <= 15)
        return QStringLiteral("Standard");
    if (*value <= 18)
        return QStringLiteral("Readable");
    return QStringLiteral("Large");
}

QString StyleWording::spacingLabel(const QString &value, const QString &noun)
{
    const QList<qint64> numbers = DesignTokenDescriptions::spacedIntegers(value);
    QString word = QStringLiteral("Moderate ");
    if (!numbers.isEmpty()) {
        const qint64 first = numbers.front();
        if (first <= 8)
            word = QStringLiteral("Tight ");
        else if (first <= 16)
            word = QStringLiteral("Moderate ");
        else if (first <= 24)
            word = QStringLiteral("Generous ");
        else
            word = QStringLiteral("Very spacious ");
    }
    return word + noun;
}

QStringList StyleWording::styleDetails(const DesignTokens &tokens)
{
    QStringList lines;
    if (tokens.fontSize) {
        QString type = fontSizeLabel(*tokens.fontSize);
        if (tokens.fontWeight)
            type += QLatin1String(", ") + DesignTokenDescriptions::describeFontWeight(*tokens.fontWeight);
        lines.append(type);
    } else if (tokens.fontWeight) {
        lines.append(DesignTokenDescriptions::describeFontWeight(*tokens.fontWeight));
    }
    if (tokens.borderRadius)
        lines.append(radiusLabel(*tokens.borderRadius));
    if (tokens.padding)
        lines.append(spacingLabel(*tokens.padding, QStringLiteral("padding")));
    if (tokens.spacing)
        lines.append(spacingLabel(*tokens.spacing, QStringLiteral("spacing")));
    if (tokens.shadow)
        lines.append(shadowLabel(*tokens.shadow));
    return lines;
}

QStringList StyleWording::styleDescriptions(const DesignTokens &tokens)
{
    QStringList phrases;
    if (tokens.fontSize && tokens.fontWeight) {
        phrases.append(fontSizeLabel(*tokens.fontSize) + QLatin1String(" typography, ")
                       + DesignTokenDescriptions::describeFontWeight(*tokens.fontWeight) + QLatin1String(" weight"));
    } else if (tokens.fontSize) {
        phrases.append(fontSizeLabel(*tokens.fontSize) + QLatin1String(" typography"));
    } else if (tokens.fontWeight) {
        phrases.append(DesignTokenDescriptions::describeFontWeight(*tokens.fontWeight) + QLatin1String(" weight typography"));
    }
    if (tokens.borderRadius)
        phrases.append(cornerRadiusLabel(*tokens.borderRadius));
    if (tokens.padding)
        phrases.append(spacingLabel(*tokens.padding, QStringLiteral("padding")));
    if (tokens.spacing)
        phrases.append(spacingLabel(*tokens.spacing, QStringLiteral("element spacing")));
    if (tokens.shadow)
        phrases.append(shadowDescription(*tokens.shadow));
    return phrases;
}
