#pragma once

#include "ColorToken.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct DesignTokens;

// Plain words for raw design tokens: the skill documents describe a design's feel with them
// ("dark base, vibrant accents; readable type at medium weight"), and the token review and
// rating summaries use the colour and weight words. Pure functions: no state, no input or
// output, callable from any thread; every input, however malformed, gives an answer.
struct DesignTokenDescriptions
{
    // Luma of a valid six-digit hex colour below 0.4. Invalid colours are not dark.
    static bool isDarkHexColor(const QString &hex);
    // A valid hex colour that is black or whose saturation (max − min) / max is below 0.4.
    static bool isMutedHexColor(const QString &hex);
    // "dark base, vibrant accents", "light base", "muted accents" or "multi-tone palette".
    static QString paletteDescription(const QList<ColorToken> &colors);
    // "light", "regular", "medium", "semi-bold" or "bold"; text that is no integer unchanged.
    static QString describeFontWeight(const QString &weight);
    // "compact", "standard-sized", "readable" or "large".
    static QString describeFontSize(const QString &size);
    // "tight ", "moderate ", "generous " or "very spacious " followed by `noun`.
    static QString describeSpacing(const QString &value, const QString &noun);
    static QString describeCornerRadius(const QString &radius);
    // The third integer of a spaced shadow text ("0 4 12 …" gives 12), if any.
    static std::optional<qint64> shadowBlurRadius(const QString &shadow);
    static QString describeShadow(const QString &shadow);
    // The phrases of every token part present, in the order palette, typography, padding,
    // element spacing, corners, shadow.
    static QStringList observedFeelPhrases(const DesignTokens &tokens);

    // The whole text as a decimal integer ("14", "-2", "+7"; not "14px", " 14" or "14.0").
    static std::optional<qint64> wholeTextInteger(QStringView text);
    // Every space-separated piece of `text` that is a whole-text integer, in order.
    static QList<qint64> spacedIntegers(const QString &text);
};
