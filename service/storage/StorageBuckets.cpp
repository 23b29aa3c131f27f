#include "StorageBuckets.h"

namespace {

// Pictures a browser shows as pictures: no SVG, whose scripts would run on this origin.
const QStringList imageTypes{QStringLiteral("image/png"),  QStringLiteral("image/jpeg"), QStringLiteral("image/gif"),
                             QStringLiteral("image/webp"), QStringLiteral("image/heic"), QStringLiteral("image/heif"),
                             QStringLiteral("image/avif")};
const QStringList videoTypes{QStringLiteral("video/quicktime"), QStringLiteral("video/mp4"), QStringLiteral("video/webm"),
                             QStringLiteral("video/x-m4v")};

} // namespace

namespace StorageBuckets {

const QList<BucketSpec> &all()
{
    static const QList<BucketSpec> buckets{
        {QStringLiteral("screenshots"), true, imageLimit, imageTypes},
        {QStringLiteral("avatars"), true, imageLimit, imageTypes},
        {QStringLiteral("portfolio"), true, imageLimit, imageTypes},
        {QStringLiteral("motion-originals"), false, videoLimit, videoTypes},
    };
    return buckets;
}

const BucketSpec *find(QStringView name)
{
    for (const BucketSpec &bucket : all()) {
        if (bucket.name == name)
            return &bucket;
    }
    return nullptr;
}

QString baseType(QStringView contentType)
{
    const qsizetype semicolon = contentType.indexOf(QLatin1Char(';'));
    return (semicolon < 0 ? contentType : contentType.first(semicolon)).trimmed().toString().toLower();
}

} // namespace StorageBuckets
