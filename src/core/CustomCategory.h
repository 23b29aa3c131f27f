#pragma once

#include "DecodingError.h"

#include <QByteArray>
#include <QDateTime>
#include <QHashFunctions>
#include <QJsonObject>
#include <QList>
#include <QUuid>

#include <expected>

// A category a user made inside a project. Projects keep theirs as a JSON array of these
// objects: "id" (upper-case UUID text), "name", "icon", "createdAt" (seconds since
// 2001-01-01T00:00:00Z).
struct CustomCategory
{
    QUuid id;
    QString name;
    QString icon;
    QDateTime createdAt;

    static std::expected<CustomCategory, DecodingError> decode(const QJsonValue &json);
    std::expected<QJsonObject, EncodingError> encode() const;

    // One bad record fails the whole array.
    static std::expected<QList<CustomCategory>, DecodingError> decodeList(const QByteArray &json);
    static std::expected<QByteArray, EncodingError> encodeList(const QList<CustomCategory> &categories);

    friend bool operator==(const CustomCategory &, const CustomCategory &) = default;
};

inline size_t qHash(const CustomCategory &category, size_t seed = 0)
{
    return qHashMulti(seed, category.id, category.name, category.icon, category.createdAt);
}
