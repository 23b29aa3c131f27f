#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <qqmlintegration.h>

#include <optional>

// A design of another person offered for rating: a row of "samples" with its owner's profile.
// `id` and `userId` never change; the other fields may be replaced.
struct SwipeCandidate
{
    Q_GADGET
    QML_VALUE_TYPE(swipeCandidate)
    Q_PROPERTY(QString id READ idText FINAL)
    Q_PROPERTY(QString name READ nameText FINAL)
    Q_PROPERTY(QString categoryName READ categoryText FINAL)
    Q_PROPERTY(QString authorName READ authorNameText FINAL)
    Q_PROPERTY(QString authorUsername READ authorUsernameText FINAL)
    Q_PROPERTY(QUrl screenshotURL READ screenshotUrlOrEmpty FINAL)
    Q_PROPERTY(QUrl authorAvatarURL READ authorAvatarUrlOrEmpty FINAL)

public:
    QUuid id;
    QUuid userId;
    std::optional<QString> name;
    std::optional<QString> screenshotPath;   // in the storage bucket "screenshots"
    std::optional<QString> categoryName;     // as stored
    std::optional<QString> authorName;
    std::optional<QString> authorUsername;
    std::optional<QString> authorAvatarPath; // in the storage bucket "avatars"
    QUrl projectURL;                         // the backend project the paths belong to

    // "<project>/storage/v1/object/public/screenshots/<path>"; absent without a path (an
    // empty path still gives the bucket's address) or when the text is no valid URL.
    std::optional<QUrl> screenshotURL() const { return publicScreenshotURL(screenshotPath, projectURL); }
    // "<project>/storage/v1/object/public/avatars/<path>"; absent without a path or with an
    // empty one.
    std::optional<QUrl> authorAvatarURL() const;

    static std::optional<QUrl> publicScreenshotURL(const std::optional<QString> &path, const QUrl &projectURL);

    friend bool operator==(const SwipeCandidate &, const SwipeCandidate &) = default;

private:
    QString idText() const;
    QString nameText() const { return name.value_or(QString()); }
    QString categoryText() const { return categoryName.value_or(QString()); }
    QString authorNameText() const { return authorName.value_or(QString()); }
    QString authorUsernameText() const { return authorUsername.value_or(QString()); }
    QUrl screenshotUrlOrEmpty() const { return screenshotURL().value_or(QUrl()); }
    QUrl authorAvatarUrlOrEmpty() const { return authorAvatarURL().value_or(QUrl()); }
};
