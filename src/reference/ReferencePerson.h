#pragma once

#include "DecodingError.h"

#include <QJsonValue>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <expected>
#include <optional>

// A person on a reference page: the author, a saver, a comment's author, a collection's owner.
// A saver's id is the id of the save row (the saves list carries no user id): a list key,
// never a follow target.
struct ReferencePerson
{
    Q_GADGET
    Q_PROPERTY(QString displayLabel READ displayLabel CONSTANT)
    Q_PROPERTY(QString username READ usernameText CONSTANT)
    Q_PROPERTY(QUrl avatarURL READ avatarURLValue CONSTANT)
    Q_PROPERTY(QUrl profileURL READ profileURLValue CONSTANT)

public:
    QUuid id;
    std::optional<QString> username;
    std::optional<QString> displayName;
    std::optional<QString> avatarPath;

    // The display name when not empty, else the username whenever present (even empty), else
    // "Vorla member".
    QString displayLabel() const;
    // "<project>/storage/v1/object/public/avatars/<path>", none for an absent or empty path.
    std::optional<QUrl> avatarURL(const QUrl &projectURL) const;
    std::optional<QUrl> avatarURL() const;
    // "<web host>/<username>", none for an absent or empty username.
    std::optional<QUrl> profileURL(const QUrl &webHost) const;
    std::optional<QUrl> profileURL() const;

    QString usernameText() const { return username.value_or(QString()); }
    QUrl avatarURLValue() const { return avatarURL().value_or(QUrl()); }
    QUrl profileURLValue() const { return profileURL().value_or(QUrl()); }

    // {"id", "username", "display_name", "avatar_path"}: a missing or unreadable id becomes a
    // fresh random one; a text field of another type fails the record.
    static std::expected<ReferencePerson, DecodingError> decode(const QJsonValue &value);

    friend bool operator==(const ReferencePerson &, const ReferencePerson &) = default;
};
