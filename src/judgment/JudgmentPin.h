#pragma once

#include "DecodingError.h"

#include <QJsonObject>
#include <QUuid>

#include <expected>

// An evidence pin on the judged image: fractions of its width and height from the top-left
// corner, each held within 0…1.
struct JudgmentPin
{
    QUuid id;
    double x = 0;
    double y = 0;

    // A new pin; coordinates that are not finite become 0, the rest are clamped to 0…1.
    static JudgmentPin make(double x, double y);
    static double clamped(double coordinate);

    // "x" and "y" are required (and clamped); a missing or null "id" gets a fresh one.
    static std::expected<JudgmentPin, DecodingError> decode(const QJsonValue &json);
    QJsonObject toJson() const;

    friend bool operator==(const JudgmentPin &, const JudgmentPin &) = default;
};
