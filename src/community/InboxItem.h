#pragma once

#include "ReferenceEntry.h"
#include "ReferencePerson.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

// One notification of the inbox with what it concerns: who caused it, the design or collection
// (with their owners' usernames) and a comment's opening words. Only `isRead` changes.
struct InboxItem
{
    QUuid id;
    QString type;
    bool isRead = false;
    QDateTime createdAt;
    std::optional<ReferencePerson> actor;
    std::optional<QUuid> sampleID;
    std::optional<QString> sampleName;
    std::optional<QString> screenshotPath;
    std::optional<QString> sampleOwner;
    std::optional<QUuid> collectionID;
    std::optional<QString> collectionName;
    std::optional<QString> collectionSlug;
    std::optional<QString> collectionOwner;
    std::optional<QUuid> collectionOwnerID;
    std::optional<QString> bodyPreview;

    // The design's reference page, opened from the notifications; none without the design's
    // id and name.
    std::optional<ReferenceEntry> referenceEntry() const;

    friend bool operator==(const InboxItem &, const InboxItem &) = default;
};
