#pragma once

#include "DecodingError.h"
#include "JSONDocument.h"

#include <QDateTime>
#include <QJsonObject>
#include <QStringList>
#include <QUuid>

#include <expected>
#include <optional>

// A row of "portfolio_items": one uploaded image of the user's own work.
struct PortfolioItem
{
    QUuid id;
    QUuid projectId;
    QUuid userId;
    std::optional<QString> title;
    std::optional<QString> description;
    std::optional<QString> categoryName;
    std::optional<QString> imagePath; // in the "portfolio" bucket
    std::optional<JSONDocument> tokensPayload;
    std::optional<QStringList> tags;
    bool isPublic = false;
    qint64 sortOrder = 0;
    std::optional<QDateTime> createdAt;

    static std::expected<PortfolioItem, DecodingError> decode(const QJsonValue &json);
    std::expected<QJsonObject, EncodingError> encode() const;
};
