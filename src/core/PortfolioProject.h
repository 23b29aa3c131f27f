#pragma once

#include "PortfolioItem.h"

#include <QList>

// A row of "portfolio_projects". Stored rows carry no "items"; the portfolio service attaches
// each project's items after loading them separately.
struct PortfolioProject
{
    QUuid id;
    QUuid userId;
    QString title;
    std::optional<QString> description;
    bool isPublic = false;
    qint64 sortOrder = 0;
    std::optional<QDateTime> createdAt;
    std::optional<QList<PortfolioItem>> items;

    static std::expected<PortfolioProject, DecodingError> decode(const QJsonValue &json);
    std::expected<QJsonObject, EncodingError> encode() const;
};
