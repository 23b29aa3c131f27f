#pragma once

#include <QString>
#include <QUrl>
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

    // The still image of the entry: for a video the poster of the service's media endpoint
    // ("<web host>/api/motion/<id>/media?kind=poster"), otherwise the public screenshot in the
    // "screenshots" bucket (its path percent-encoded segment by segment); none without a motion
    // version and a screenshot path.
    std::optional<QUrl> imageURL() const;
    std::optional<QUrl> imageURL(const QUrl &webHost, const QUrl &projectURL) const;
    // The playable clip of a video reference ("<web host>/api/motion/<id>/media?kind=detail",
    // the id in lower case); none for a still.
    std::optional<QUrl> videoURL() const;
    std::optional<QUrl> videoURL(const QUrl &webHost) const;

    friend bool operator==(const ReferenceEntry &, const ReferenceEntry &) = default;
};
