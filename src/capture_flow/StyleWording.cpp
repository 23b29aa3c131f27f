#include "StyleWording.h"

#include "DesignTokenDescriptions.h"
#include "DesignTokens.h"

#include <QList>
#include <QRegularExpression>

#include <optional>

namespace {

// The whole text as a decimal integer: an optional sign and ASCII digits only (no spaces,
// units or fraction), within 64 bits.
std::optional<qint64> wholeInteger(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^[+-]?[0-9]+$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

StyleWording::StyleWording(QObject *parent)
    : QObject(parent)
{
}

QString StyleWording::radiusLabel(const QString &borderRadius)
{
    if (borderRadius == QLatin1String("none") || borderRadius == QLatin1String("0"))
        return QStringLiteral("Sharp corners");
    const std::optional<qint64> value = wholeInteger(borderRadius);
    if (!value || *value <= 0)
        return QStringLiteral("Rounded");
    if (*value <= 4)
        return QStringLiteral("Subtly rounded");
    if (*value <= 8)
        return QStringLiteral("Moderately rounded");
    if (*value <= 16)
        return QStringLiteral("Well-rounded");
    return QStringLiteral("Pill-shaped");
}

QString StyleWording::shadowLabel(const QString &shadow)
{
    // Fully transparent or nearly so (an alpha written "0.0…") counts as no shadow.
    if (shadow == QLatin1String("none") || shadow.contains(QLatin1String("0.0"))
        || shadow.contains(QLatin1String("rgba(0,0,0,0)")))
        return QStringLiteral("Flat, no shadows");
    QList<qint64> numbers;
    for (const QString &piece : shadow.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (const std::optional<qint64> value = wholeInteger(piece))
            numbers.append(*value);
    }
    if (numbers.size() < 3)
        return QStringLiteral("Light elevation");
    return numbers.at(2) >= 5 ? QStringLiteral("Noticeable shadow") : QStringLiteral("Subtle shadow");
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
