#pragma once

#include "DecodingError.h"
#include "DiscoverMotion.h"

#include <QJsonValue>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <expected>
#include <optional>

// A public design as the discover feed and its procedures answer it, with its author and, for a
// screen recording, its motion.
struct DiscoverItem
{
    QUuid id;
    QString name;
    std::optional<QString> categoryName;
    std::optional<QString> screenshotPath;
    std::optional<QString> authorUsername;
    std::optional<QString> authorDisplayName;
    std::optional<QString> authorAvatarPath;
    std::optional<qint64> savesCount;
    std::optional<DiscoverMotion> motion;

    static constexpr auto motionPathPrefix = "motion/";

    // One feed row or search result. "id" is required; "name" defaults to "Untitled". The text
    // fields and "saves_count" fail the item when of another JSON type; an unreadable "motion" or
    // "author" object is dropped instead. Each flat author key wins over the matching member of
    // the nested "author" object ("username", "display_name", "avatar_path").
    static std::expected<DiscoverItem, DecodingError> fromJson(const QJsonValue &value);

    // A screen recording: with motion, or stored under "motion/".
    bool isMotion() const;
    // The still picture: for a recording its poster (on the web host unless a full address),
    // else the public screenshot in the "screenshots" bucket of the project; none without one.
    std::optional<QUrl> imageURL(const QUrl &webHost, const QUrl &projectURL) const;
    // The same on the configured service.
    std::optional<QUrl> imageURL() const;
    // The looping preview of a recording: its playback address, else the preview media of its
    // id on the web host; none for a still.
    std::optional<QUrl> previewURL(const QUrl &webHost) const;
    std::optional<QUrl> previewURL() const;
    // The full clip of a recording: the detail media of its id on the web host; none for a still.
    std::optional<QUrl> detailURL(const QUrl &webHost) const;
    std::optional<QUrl> detailURL() const;
    // The author's picture in the "avatars" bucket; none without a path.
    std::optional<QUrl> authorAvatarURL(const QUrl &projectURL) const;
    std::optional<QUrl> authorAvatarURL() const;

    // A location on the web host: a full http(s) address as it is, anything else joined to
    // the host with exactly one "/" ("motion/x.jpg" and "/motion/x.jpg" alike).
    static std::optional<QUrl> onWebHost(const QUrl &webHost, const QString &pathOrURL);

    friend bool operator==(const DiscoverItem &, const DiscoverItem &) = default;
};
