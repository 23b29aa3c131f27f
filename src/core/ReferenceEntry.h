#pragma once

#include <QString>
#include <QUuid>

#include <optional>

struct Sample;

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

    // One of the user's own designs: its id, name and image, no author.
    static ReferenceEntry fromSample(const Sample &sample, const QString &origin);
    // A video reference's image path begins "motion/" and ends in a file named after its
    // version ("motion/…/<version>.mp4"); none for a still.
    static std::optional<QString> motionVersionOfPath(const std::optional<QString> &screenshotPath);

    friend bool operator==(const ReferenceEntry &, const ReferenceEntry &) = default;
};
