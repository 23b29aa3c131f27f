#pragma once

#include "DecodingError.h"

#include <QDateTime>
#include <QJsonObject>
#include <QUuid>

#include <expected>
#include <optional>

// The cover sample a "collections" row embeds under "cover_sample".
struct CollectionCoverSample
{
    QUuid id;
    std::optional<QString> name;
    std::optional<QString> screenshotPath; // in the "screenshots" bucket

    static std::expected<CollectionCoverSample, DecodingError> decode(const QJsonValue &json);
    QJsonObject encode() const;
};

// A row of "collections". Missing visibility and counts read as false and 0; a cover that
// does not read is dropped instead of failing the row.
struct Collection
{
    QUuid id;
    QUuid userId;
    QString name;
    std::optional<QString> slug;
    std::optional<QString> description;
    std::optional<QUuid> coverSampleId;
    bool isPublic = false;
    qint64 viewCount = 0;
    qint64 itemCount = 0;
    qint64 savesCount = 0;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QDateTime> lastActivityAt;
    std::optional<CollectionCoverSample> coverSample;

    static std::expected<Collection, DecodingError> decode(const QJsonValue &json);
    QJsonObject encode() const;
};
