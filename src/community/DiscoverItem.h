#pragma once

#include "DecodingError.h"
#include "DiscoverMotion.h"

#include <QJsonValue>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <qqmlintegration.h>

#include <expected>
#include <optional>

// A public design as the discover feed and its procedures answer it, with its author and, for a
// screen recording, its motion. Views read it as the QML value type `discoverItem`.
struct DiscoverItem
{
    Q_GADGET
    QML_VALUE_TYPE(discoverItem)
    Q_PROPERTY(QString id READ idText FINAL)
    Q_PROPERTY(QString name MEMBER name FINAL)
    Q_PROPERTY(QString authorName READ authorName FINAL)
    Q_PROPERTY(QString authorUsername READ authorUsernameText FINAL)
    Q_PROPERTY(bool isMotion READ isMotion FINAL)
    Q_PROPERTY(double motionAspect READ motionAspect FINAL)
    Q_PROPERTY(QUrl imageURL READ imageUrlOrEmpty FINAL)
    Q_PROPERTY(QUrl previewURL READ previewUrlOrEmpty FINAL)
    Q_PROPERTY(QUrl detailURL READ detailUrlOrEmpty FINAL)
    Q_PROPERTY(QUrl avatarURL READ avatarUrlOrEmpty FINAL)

public:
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
    // Width over height of a clip whose size is unknown: a phone screen held upright.
    static constexpr double defaultMotionAspect = 9.0 / 19.5;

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

    // The display name when present, else the username when present, else "Vorla member"; a
    // present name is used even when empty.
    QString authorName() const;
    // The clip's width over its height, `defaultMotionAspect` unless both are above 0.
    double motionAspect() const;

    // A location on the web host: a full http(s) address as it is, anything else joined to
    // the host with exactly one "/" ("motion/x.jpg" and "/motion/x.jpg" alike).
    static std::optional<QUrl> onWebHost(const QUrl &webHost, const QString &pathOrURL);

    friend bool operator==(const DiscoverItem &, const DiscoverItem &) = default;

private:
    // For views: lower-case id text, empty texts and addresses where a value is absent.
    QString idText() const;
    QString authorUsernameText() const { return authorUsername.value_or(QString()); }
    QUrl imageUrlOrEmpty() const { return imageURL().value_or(QUrl()); }
    QUrl previewUrlOrEmpty() const { return previewURL().value_or(QUrl()); }
    QUrl detailUrlOrEmpty() const { return detailURL().value_or(QUrl()); }
    QUrl avatarUrlOrEmpty() const { return authorAvatarURL().value_or(QUrl()); }
};
