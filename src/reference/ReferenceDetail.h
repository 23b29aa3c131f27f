#pragma once

#include "DesignTokens.h"

#include <QDateTime>
#include <QStringList>
#include <QUuid>

#include <optional>

// The loaded detail of a design: its "samples" row as the reference page shows it.
struct ReferenceDetail
{
    QString name;
    std::optional<QString> note;
    std::optional<QString> categoryName;
    std::optional<QString> platform; // as stored ("ios", "web"…)
    QStringList tags;
    bool isPublic = false;
    std::optional<QString> sourceURL;
    std::optional<DesignTokens> tokens;
    QDateTime createdAt;
    qint64 savesCount = 0;
    qint64 viewsCount = 0;
    QUuid userID;

    // The platform's display name: "iOS", "Website", "macOS"…; a code outside the known ones
    // with each word capitalised ("linux" → "Linux"); none for an absent, empty or "unknown"
    // platform.
    std::optional<QString> platformLabel() const;
    // True when `signedInUser` is present and owns the design.
    bool isOwnedBy(const std::optional<QUuid> &signedInUser) const
    {
        return signedInUser && *signedInUser == userID;
    }
};
