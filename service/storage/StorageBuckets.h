#pragma once

#include <QString>
#include <QStringList>

// The buckets this service keeps and what each accepts.
struct BucketSpec
{
    QString name;
    bool isPublic = false;
    qint64 sizeLimit = 0;      // bytes
    QStringList contentTypes;  // exact types (lower case)
};

namespace StorageBuckets {

constexpr qint64 imageLimit = 50LL * 1024 * 1024;
constexpr qint64 videoLimit = 1024LL * 1024 * 1024;

const BucketSpec *find(QStringView name);
const QList<BucketSpec> &all();
// The media type without parameters, lower case: "image/png; x=y" → "image/png".
QString baseType(QStringView contentType);

} // namespace StorageBuckets
