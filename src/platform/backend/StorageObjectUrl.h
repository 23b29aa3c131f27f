#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// An object in a storage bucket, as recognised in a URL.
struct StorageObjectUrl
{
    QString bucket;
    QString path;

    friend bool operator==(const StorageObjectUrl &, const StorageObjectUrl &) = default;
};

// Recognises a public or authenticated storage URL of the buckets "screenshots" and
// "portfolio" on `base` (same scheme, host and port, no user info); anything else is nullopt.
std::optional<StorageObjectUrl> parseStorageObjectURL(const QUrl &url, const QUrl &base);

// "<project>/storage/v1/object/public/<bucket>/<path>" with the path as stored; an empty path
// or a text that does not parse gives an empty URL.
QUrl publicStorageUrl(const QUrl &projectUrl, const QString &bucket, const QString &path);
