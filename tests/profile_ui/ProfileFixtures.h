#pragma once

#include "VorlaEvidence.h"
#include "VorlaInsights.h"
#include "VorlaProfilePoint.h"
#include "VorlaSpectrum.h"

#include <QList>
#include <QString>
#include <QUuid>

// Designs, statements, axes and insights as the profile page hands them to its sections.
namespace ProfileFixtures {

inline VorlaEvidence design(int n, std::optional<QString> path = {})
{
    VorlaEvidence evidence;
    evidence.id = QUuid(QStringLiteral("{6f1c2a00-0000-4000-8000-%1}").arg(n, 12, 10, QLatin1Char('0')));
    evidence.name = QStringLiteral("Design %1").arg(n);
    evidence.screenshotPath = path ? path : std::optional<QString>(QStringLiteral("u/%1.png").arg(n));
    evidence.ownerUsername = QStringLiteral("maker%1").arg(n);
    return evidence;
}

inline QList<VorlaEvidence> designs(int count, int first = 1)
{
    QList<VorlaEvidence> list;
    for (int i = 0; i < count; ++i)
        list.append(design(first + i));
    return list;
}

inline VorlaProfilePoint point(const QString &text, bool avoid, QList<VorlaEvidence> evidence = {},
                               bool fromFeedback = false)
{
    return VorlaProfilePoint{text, avoid, std::move(evidence), fromFeedback};
}

inline VorlaSpectrum::Axis axis(const QString &key, const QString &title, QString left, QString right,
                                double value = 0, double confidence = 0.9, double strength = 0,
                                const QString &verdict = QStringLiteral("Balanced"))
{
    VorlaSpectrum::Axis axis;
    axis.key = key;
    axis.title = title;
    axis.poles = {std::move(left), std::move(right)};
    axis.value = value;
    axis.confidence = confidence;
    axis.strength = strength;
    axis.verdict = verdict;
    return axis;
}

inline VorlaSpectrum fullSpectrum()
{
    VorlaSpectrum spectrum;
    spectrum.clear = {axis("density", "Density", "Minimal", "Maximal", -0.4, 0.86, 0.8, "Leans minimal"),
                      axis("warmth", "Color", "Cool", "Warm", 0.2, 0.79, 0.4, "Slightly warm")};
    spectrum.balanced = {axis("depth", "Depth", "Flat", "Dimensional"),
                         axis("type", "Typography", "Geometric", "Humanist")};
    spectrum.weak = {axis("motion", "Motion", "Still", "Lively", 0, 0.2),
                     axis("contrast", "Contrast", "Soft", "Bold", 0, 0.3)};
    spectrum.swipesNeeded = 4;
    return spectrum;
}

inline VorlaInsights fullInsights()
{
    VorlaInsights insights;
    insights.analyzed = 14;
    insights.neutrals = {{"#111111", 0.42}, {"#1E1E1E", 0.3}, {"#F5F5F5", 0.2}, {"#8A8A8A", 0.1},
                         {"#D4D4D4", 0.08}, {"#2A2A2A", 0.05}, {"#FAFAFA", 0.04}};
    insights.accents = {{"#4587EC", 0.36}, {"#FF8A80", 0.2}, {"#4ADE80", 0.125}};
    insights.tone = {"Light and dark", "Mostly dark", "Cool color"};
    insights.families = {{"Inter", 0.55}, {"SF Pro Display", 0.25}, {"Söhne", 0.2}};
    insights.weight = QStringLiteral("SemiBold");
    insights.density = {{"comfortable", 0.55}, {"compact", 0.3}, {"spacious", 0.15}};
    insights.radius = 12.5;
    insights.flatShare = 0.72;
    insights.layouts = {"Bento grid", "Sidebar"};
    return insights;
}

} // namespace ProfileFixtures
