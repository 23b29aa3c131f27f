#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <qqmlintegration.h>

struct DesignTokens;

// The words for the raw type, spacing, radius and shadow tokens of DesignTokens, for the capture
// flow's style section and the library's design detail: pure functions, exact and
// case-sensitive. QML: `StyleWording.radiusLabel(text)`.
class StyleWording : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit StyleWording(QObject *parent = nullptr);

    // "Sharp corners", "Rounded", "Subtly rounded", "Moderately rounded", "Well-rounded" or
    // "Pill-shaped" for a borderRadius token.
    Q_INVOKABLE static QString radiusLabel(const QString &borderRadius);
    // "Flat, no shadows", "Light elevation", "Subtle shadow" or "Noticeable shadow" for a
    // shadow token ("x y blur colour").
    Q_INVOKABLE static QString shadowLabel(const QString &shadow);
    // "Compact" (up to 12), "Standard" (13 to 15, and any text that is no whole number),
    // "Readable" (16 to 18) or "Large" for a fontSize token.
    Q_INVOKABLE static QString fontSizeLabel(const QString &fontSize);
    // "Tight ", "Moderate ", "Generous " or "Very spacious " by the first space-separated whole
    // number of `value` (up to 8, 16, 24, more; "Moderate " without one), then `noun`.
    Q_INVOKABLE static QString spacingLabel(const QString &value, const QString &noun);
    // The style section's lines, skipping absent tokens: type (size and weight), corners,
    // padding, spacing, shadow.
    static QStringList styleDetails(const DesignTokens &tokens);

    // The design detail's corner phrase: "Sharp corners", "Rounded corners", "Subtly rounded
    // corners", … "Pill-shaped corners", on the same steps as radiusLabel.
    Q_INVOKABLE static QString cornerRadiusLabel(const QString &borderRadius);
    // The design detail's shadow phrase: "Flat, no shadows", "Light elevation", "Subtle shadow
    // depth" or "Noticeable shadow elevation", on the same rules as shadowLabel.
    Q_INVOKABLE static QString shadowDescription(const QString &shadow);
    // The design detail's style phrases, skipping absent tokens: typography ("Readable
    // typography, medium weight"), corners, padding, element spacing, shadow.
    static QStringList styleDescriptions(const DesignTokens &tokens);

private:
    enum class Corners { sharp, rounded, subtle, moderate, well, pill };
    enum class Shadow { flat, light, subtle, noticeable };
    static Corners corners(const QString &borderRadius);
    static Shadow shadowKind(const QString &shadow);
};
