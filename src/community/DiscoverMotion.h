#pragma once

#include "DecodingError.h"

#include <QJsonValue>
#include <QString>

#include <expected>
#include <optional>

// The screen recording of a discover design: its size, poster and preview addresses (a path on
// the web host or a full address), version and length. Every member may be missing.
struct DiscoverMotion
{
    std::optional<qint64> width;
    std::optional<qint64> height;
    std::optional<QString> posterPath;
    std::optional<QString> playbackPath;
    std::optional<QString> version;
    std::optional<qint64> durationMs;

    // {"width", "height", "poster_url", "playback_url", "version", "duration_ms"}.
    static std::expected<DiscoverMotion, DecodingError> fromJson(const QJsonValue &value);

    friend bool operator==(const DiscoverMotion &, const DiscoverMotion &) = default;
};
