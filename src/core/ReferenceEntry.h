#pragma once

#include <QString>
#include <QUuid>

#include <optional>

// The handle by which any view opens a design's reference page: the design, its author, the
// motion details of a video reference, the view that opened it and whether the page opens on
// its annotations.
struct ReferenceEntry
{
    QUuid id;
    QString name;
    std::optional<QString> screenshotPath;
    std::optional<QString> authorUsername;
    std::optional<QString> authorDisplayName;
    std::optional<QString> authorAvatarPath;
    std::optional<QString> motionVersion;
    std::optional<qint64> motionDurationMs;
    std::optional<double> motionAspect;
    QString origin;
    bool opensAnnotations = false;

    friend bool operator==(const ReferenceEntry &, const ReferenceEntry &) = default;
};
