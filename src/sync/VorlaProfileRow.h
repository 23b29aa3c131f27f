#pragma once

#include "DecodingError.h"
#include "VorlaProfile.h"

#include <QJsonObject>
#include <QMap>

#include <expected>
#include <optional>

class Clock;

// One row of the "vorla_profiles" table.
struct VorlaProfileRow
{
    QUuid id;
    QUuid userId;
    std::optional<QString> profileText;
    std::optional<QDateTime> generatedAt;
    std::optional<qint64> sampleCountAtGeneration;
    std::optional<bool> isStale;
    std::optional<QDateTime> createdAt; // written as the generation time; not read back
    std::optional<QDateTime> updatedAt;
    std::optional<QMap<QString, QString>> scopedProfiles;

    VorlaProfileRow() = default;
    // The row that uploads `profile` for `ownerId`. Version, history, anti-preferences and the
    // feedback dismissal stay on this computer.
    VorlaProfileRow(const VorlaProfile &profile, const QUuid &ownerId);

    // Version 0 with no history; missing texts, counts and flags take their empty values and
    // missing dates the clock's now.
    VorlaProfile toProfile(const Clock *clock = nullptr) const;
    // The same with `now` for missing dates (safe on any thread).
    VorlaProfile toProfile(const QDateTime &now) const;

    static std::expected<VorlaProfileRow, DecodingError> decode(const QJsonValue &json);
    std::expected<QJsonObject, EncodingError> encode() const;

    friend bool operator==(const VorlaProfileRow &, const VorlaProfileRow &) = default;
};
