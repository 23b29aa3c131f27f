#pragma once

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

// The style section's words for the raw radius and shadow tokens of DesignTokens: pure
// functions of one text, exact and case-sensitive. QML: `StyleWording.radiusLabel(text)`.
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
};
