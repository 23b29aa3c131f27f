#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <utility>

// The user's place on six fixed design axes, from the preference vector the service keeps:
// the axes with a clear lean, the balanced ones, the ones still too uncertain, and how many
// more ratings the least certain axis needs.
struct VorlaSpectrum
{
    struct Axis
    {
        QString key;                         // the vector's axis key
        QString title;
        std::pair<QString, QString> poles;   // negative end, positive end
        double value = 0;                    // as stored
        double confidence = 0;               // clamped to 0…1
        double strength = 0;                 // twice the magnitude of the value, at most 1
        QString verdict;

        // Title, poles, strength and verdict follow from the key and the value.
        friend bool operator==(const Axis &a, const Axis &b)
        {
            return a.key == b.key && a.value == b.value && a.confidence == b.confidence;
        }
    };

    // One row of the axes table.
    struct AxisDefinition
    {
        QString key;
        QString title;
        std::pair<QString, QString> poles;
    };

    QList<Axis> clear;    // lean and enough confidence, strongest lean first
    QList<Axis> balanced; // enough confidence, no lean, in table order
    QList<Axis> weak;     // too little confidence, in table order
    int swipesNeeded = 0; // more ratings the least certain weak axis needs

    // The empty spectrum: no axes, nothing needed.
    VorlaSpectrum() = default;
    // Keys outside the axes table are ignored in both tables.
    VorlaSpectrum(const QHash<QString, double> &dimensions, const QHash<QString, double> &confidence);

    // The six axes, in display order.
    static const QList<AxisDefinition> &axes();

    // "Balanced", or "Slightly ", "Leans " or "Strongly " followed by the leaning pole in lower
    // case (the second pole for 0).
    static QString verdict(double value, const QString &negativePole, const QString &positivePole);

    friend bool operator==(const VorlaSpectrum &, const VorlaSpectrum &) = default;
};
