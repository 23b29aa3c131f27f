#pragma once

#include "ReferencePerson.h"

#include <QDateTime>

#include <optional>

// A comment of a design's public discussion, optionally at a moment (or a range) of its clip.
struct ReferenceComment
{
    QUuid id;
    QUuid userID;
    QString body;
    QDateTime createdAt;
    std::optional<ReferencePerson> author;
    std::optional<qint64> timestampMs;
    std::optional<qint64> endTimestampMs;

    friend bool operator==(const ReferenceComment &, const ReferenceComment &) = default;
};
