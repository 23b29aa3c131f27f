#pragma once

#include "DesignTokens.h"
#include "VorlaEvidence.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

// The facts of a person's design language, condensed from a set of designs: recurring neutral
// and accent colours, tone, type families and weight, density, corner radius, how often designs
// are flat, layouts, recurring tags and a few designs to cite. Built by a pure function.
struct VorlaInsights
{
    // One design as input.
    struct Reference
    {
        std::optional<DesignTokens> tokens; // absent when the design has none (or they did not read)
        QStringList tags;
        std::optional<VorlaEvidence> evidence;
        bool isFavorite = false;
        QDateTime date;
    };

    struct Share
    {
        QString label;
        double share = 0; // 0…1

        friend bool operator==(const Share &, const Share &) = default;
    };

    struct Swatch
    {
        QString hex; // "#RRGGBB", upper case
        double share = 0;

        friend bool operator==(const Swatch &, const Swatch &) = default;
    };

    int analyzed = 0;       // references that contributed design tokens
    QList<Swatch> neutrals; // up to 5, most used first
    QList<Swatch> accents;  // up to 5, most used first
    QStringList tone;       // lightness, colourfulness, contrast phrases that stand out
    QList<Share> families;  // up to 3
    std::optional<QString> weight; // "Light", "Regular", "Medium", "Semibold" or "Bold"
    QList<Share> density;   // "spacious", "comfortable", "compact" where they occur
    std::optional<double> radius;
    std::optional<double> flatShare; // fraction of designs without shadows
    QStringList layouts;    // up to 2 display labels
    QStringList tags;       // up to 6 display labels
    QList<VorlaEvidence> evidence; // up to 6, favourites first, newest first

    // Never fails; an empty list gives the empty insights.
    static VorlaInsights build(const QList<Reference> &references);
    // The same on a worker thread, for large libraries.
    static QCoro::Task<VorlaInsights> buildInBackground(QList<Reference> references);

    // Up to six short descriptors drawn from tags, tone, density and weight.
    QStringList keywords() const;

    // Cleaned, lower-cased tags; reads a JSON array text split over several tags.
    static QStringList normalizeTags(const QStringList &tags);

    friend bool operator==(const VorlaInsights &, const VorlaInsights &) = default;
};
