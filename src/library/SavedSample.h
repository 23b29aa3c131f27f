#pragma once

#include "DesignTokens.h"
#include "ReferenceEntry.h"

#include <QDateTime>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <optional>

// A save of another person's design, as the user's saves list holds it.
struct SavedSample
{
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
};
