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

    // One row: "id" and "name" required; "category_name", "screenshot_path", "saves_count",
    // "author_username", "author_display_name", "author_avatar_path" and "motion" optional.
    static std::expected<DiscoverItem, DecodingError> fromJson(const QJsonValue &value);

    // A screen recording: with motion, or stored under "motion/".
    bool isMotion() const;
    // The still picture: for a recording its poster (on the web host unless a full address),
    // else the public screenshot in the "screenshots" bucket of the project; none without one.
    std::optional<QUrl> imageURL(const QUrl &webHost, const QUrl &projectURL) const;
    // The same on the configured service.
    std::optional<QUrl> imageURL() const;

    friend bool operator==(const DiscoverItem &, const DiscoverItem &) = default;
};
