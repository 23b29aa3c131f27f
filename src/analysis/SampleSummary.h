#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

struct Sample;
struct SavedSample;

// A compact, text-only description of one design the user collected, for profile synthesis.
struct SampleSummary
{
    QString name;
    QString category;
    std::optional<QString> note;
    QStringList tags;
    QString colors; // "#112233 (background), #FFFFFF (text)", or the plain hex list
    std::optional<QString> fontSize;
    std::optional<QString> fontWeight;
    std::optional<QString> borderRadius;
    std::optional<QString> padding;
    std::optional<QString> shadow;
    std::optional<QString> spacing;
    bool isFavorite = false;
    std::optional<QString> platform; // a platform code such as "ios_app"

    static SampleSummary fromSample(const Sample &sample);
    // A saved design without tokens lists its hex colours and has no token texts; it is never
    // a favourite.
    static SampleSummary fromSavedSample(const SavedSample &saved);

    // "- Name (Category) — "note" [tags: a, b] colors: … font: 14/600 radius: 8 padding: …
    // shadow: …" (spacing, favourite and platform are not part of it).
    QString promptLine() const;
    // The object sent to the "synthesize-profile" edge function; optional keys only when set.
    QJsonObject requestDictionary() const;

    friend bool operator==(const SampleSummary &, const SampleSummary &) = default;
};
