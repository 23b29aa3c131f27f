#pragma once

#include "SampleWithAuthor.h"

// A row of "collection_items" with its sample embedded under "samples". Unlike a collection's
// cover, an embedded sample that does not read fails the whole item.
struct CollectionItem
{
    QUuid id;
    QUuid collectionId;
    QUuid sampleId;
    qint64 position = 0; // ascending within the collection
    std::optional<QDateTime> addedAt;
    std::optional<SampleWithAuthor> sample;

    static std::expected<CollectionItem, DecodingError> decode(const QJsonValue &json);
    std::expected<QJsonObject, EncodingError> encode() const;
};
