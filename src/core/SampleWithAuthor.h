#pragma once

#include "DecodingError.h"
#include "JSONDocument.h"
#include "Sample.h"

#include <QJsonObject>

class Clock;

// A "samples" row embedded in another row. Only "id" and "is_public" are required; a present
// value of the wrong JSON type fails the whole row.
struct SampleWithAuthor
{
    QUuid id;
    std::optional<QUuid> userId;
    std::optional<QString> name;
    std::optional<QString> screenshotPath;
    std::optional<QString> category;
    std::optional<QString> platform;
    std::optional<double> platformConfidence;
    std::optional<QString> tagsRaw;
    std::optional<JSONDocument> tokensPayload;
    bool isPublic = false;
    std::optional<QString> note;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;

    static std::expected<SampleWithAuthor, DecodingError> decode(const QJsonValue &json);
    std::expected<QJsonObject, EncodingError> encode() const;

    // A library sample with the defaults filled in: "Untitled", "Other", the tokens' platform,
    // the current time for missing dates.
    Sample toSample(const Clock *clock = nullptr) const;
};
