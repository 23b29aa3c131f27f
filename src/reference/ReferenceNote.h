#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

// One of the user's private annotations on a design: pinned at a point (fractions 0…1 of the
// media's width and height) or on the whole design, and on a clip at a moment.
struct ReferenceNote
{
    QUuid id;
    QString body;
    std::optional<double> x;
    std::optional<double> y;
    std::optional<qint64> timestampMs;
    QDateTime createdAt;

    bool isPinned() const { return x && y; }

    friend bool operator==(const ReferenceNote &, const ReferenceNote &) = default;
};
