#pragma once

#include "DesignTokens.h"
#include "ReferenceEntry.h"

#include <QDateTime>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <qqmlintegration.h>

#include <optional>

// A save of another person's design, as the user's saves list holds it. Views read it as the
// QML value type `savedSample`.
struct SavedSample
{
    Q_GADGET
    QML_VALUE_TYPE(savedSample)
    Q_PROPERTY(QString saveID READ saveIDText FINAL)
    Q_PROPERTY(QString sampleID READ sampleIDText FINAL)
    Q_PROPERTY(QString name MEMBER name FINAL)
    Q_PROPERTY(QString categoryName MEMBER categoryName FINAL)
    Q_PROPERTY(QDateTime savedAt MEMBER savedAt FINAL)
    Q_PROPERTY(QUrl screenshotURL READ screenshotUrlOrEmpty FINAL)
    Q_PROPERTY(QStringList colorsHex MEMBER colorsHex FINAL)
    Q_PROPERTY(QString ownerUsername READ ownerUsernameText FINAL)
    Q_PROPERTY(QString ownerLabel READ ownerLabel FINAL)
    Q_PROPERTY(QUrl ownerAvatarURL READ ownerAvatarUrlOrEmpty FINAL)

public:
    QUuid saveID;   // the "saves" row; the identity used for selection
    QUuid sampleID; // the saved design
    QString name;
    QString categoryName;
    std::optional<QString> platform;
    QDateTime savedAt;
    std::optional<QString> screenshotPath; // object path in the "screenshots" bucket
    std::optional<QUrl> screenshotURL;
    QStringList colorsHex; // in display order
    std::optional<DesignTokens> tokens;
    QStringList tags;
    std::optional<QString> note;
    std::optional<QString> ownerUsername;
    std::optional<QString> ownerDisplayName;
    std::optional<QString> ownerAvatarPath;

    // The saved design as a reference page: the design's id (not the save's), its owner as
    // author.
    ReferenceEntry referenceEntry(const QString &origin) const;
    // <project URL>/storage/v1/object/public/avatars/<ownerAvatarPath>; absent without a path.
    std::optional<QUrl> ownerAvatarURL(const QUrl &projectURL) const;

    friend bool operator==(const SavedSample &, const SavedSample &) = default;

    // The owner's name as shown: the display name when there is one (an empty one included),
    // else the username, else "Unknown".
    QString ownerLabel() const;

private:
    QString saveIDText() const;
    QString sampleIDText() const;
    QUrl screenshotUrlOrEmpty() const { return screenshotURL.value_or(QUrl()); }
    QString ownerUsernameText() const { return ownerUsername.value_or(QString()); }
    // Against the configured backend project.
    QUrl ownerAvatarUrlOrEmpty() const;
};
