#include "ObjectStore.h"

#include "ServiceDatabase.h"
#include "SqlFailure.h"
#include "Timestamp.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

namespace {

StoredObject objectFrom(const QSqlQuery &query)
{
    StoredObject object;
    object.id = query.value(0).toString();
    object.bucket = query.value(1).toString();
    object.name = query.value(2).toString();
    object.owner = query.value(3).toString();
    object.contentType = query.value(4).toString();
    object.size = query.value(5).toLongLong();
    object.cacheControl = query.value(6).toString();
    object.etag = query.value(7).toString();
    object.createdAt = query.value(8).toLongLong();
    object.updatedAt = query.value(9).toLongLong();
    return object;
}

// Qt reports a write that found no space left as a resource error.
StorageError unwritten(QFileDevice::FileError error)
{
    return error == QFileDevice::ResourceError ? StorageError::outOfSpace()
                                               : StorageError::internal(QStringLiteral("The object could not be written."));
}

const QString selectColumns = QStringLiteral(
    "SELECT id, bucket, name, owner, content_type, size, cache_control, etag, created_at, updated_at FROM storage_objects ");

} // namespace

QJsonObject StoredObject::toJson() const
{
    const QJsonObject metadata{{QStringLiteral("size"), size},
                               {QStringLiteral("mimetype"), contentType},
                               {QStringLiteral("cacheControl"), cacheControl},
                               {QStringLiteral("eTag"), etag}};
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("bucket_id"), bucket},
            {QStringLiteral("owner"), owner.isEmpty() ? QJsonValue() : QJsonValue(owner)},
            {QStringLiteral("created_at"), Timestamp::formatZulu(createdAt)},
            {QStringLiteral("updated_at"), Timestamp::formatZulu(updatedAt)},
            {QStringLiteral("metadata"), metadata}};
}

ObjectStore::ObjectStore(ServiceDatabase &db, QString root)
    : m_db(db)
    , m_root(std::move(root))
    , m_writeBytes(writeWhole)
{
}

QFileDevice::FileError ObjectStore::writeWhole(QFileDevice &file, const QByteArray &bytes)
{
    if (file.write(bytes) != bytes.size() || !file.flush())
        return file.error() == QFileDevice::NoError ? QFileDevice::WriteError : file.error();
    return QFileDevice::NoError;
}

std::optional<StoredObject> ObjectStore::find(const QString &bucket, const QString &name) const
{
    QSqlQuery query = m_db.prepare(selectColumns + QStringLiteral("WHERE bucket = ? AND name = ?"), {bucket, name});
    if (!query.exec() || !query.next())
        return std::nullopt;
    return objectFrom(query);
}

QString ObjectStore::filePath(const QString &bucket, const ObjectPath &path) const
{
    return m_root + QLatin1Char('/') + bucket + QLatin1Char('/') + path.name();
}

std::expected<QString, StorageError> ObjectStore::prepareTarget(const BucketSpec &bucket, const ObjectPath &path,
                                                                bool upsert) const
{
    if (!upsert && find(bucket.name, path.name()))
        return std::unexpected(StorageError::duplicate());
    const QString target = filePath(bucket.name, path);
    const QFileInfo info(target);
    if (info.isDir())
        return std::unexpected(StorageError::make(409, QStringLiteral("Duplicate"), QStringLiteral("InvalidKey"),
                                                  QStringLiteral("A folder of objects already has this name.")));
    if (!QDir().mkpath(info.absolutePath()))
        return std::unexpected(StorageError::make(409, QStringLiteral("Duplicate"), QStringLiteral("InvalidKey"),
                                                  QStringLiteral("An object already has the name of a folder in this path.")));
    return target;
}

std::expected<StoredObject, StorageError> ObjectStore::record(const BucketSpec &bucket, const ObjectPath &path, qint64 size,
                                                              const ObjectMetadata &metadata)
{
    const qint64 now = m_db.nowMicros();
    const QString etag = QStringLiteral("\"%1-%2\"").arg(now, 0, 16).arg(size, 0, 16);
    QSqlQuery query = m_db.prepare(
        QStringLiteral("INSERT INTO storage_objects (bucket, name, owner, content_type, size, cache_control, etag, "
                       "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) "
                       "ON CONFLICT (bucket, name) DO UPDATE SET owner = excluded.owner, content_type = "
                       "excluded.content_type, size = excluded.size, cache_control = excluded.cache_control, "
                       "etag = excluded.etag, updated_at = excluded.updated_at"),
        {bucket.name, path.name(), metadata.owner.isEmpty() ? QVariant() : QVariant(metadata.owner), metadata.contentType,
         size, metadata.cacheControl, etag, now, now});
    if (!query.exec())
        return std::unexpected(SqlFailure::isOutOfSpace(query.lastError())
                                   ? StorageError::outOfSpace()
                                   : StorageError::internal(QStringLiteral("The object could not be recorded.")));
    const std::optional<StoredObject> stored = find(bucket.name, path.name());
    if (!stored)
        return std::unexpected(StorageError::internal(QStringLiteral("The object could not be recorded.")));
    return *stored;
}

std::expected<StoredObject, StorageError> ObjectStore::put(const BucketSpec &bucket, const ObjectPath &path,
                                                           const QByteArray &bytes, const ObjectMetadata &metadata, bool upsert)
{
    const std::expected<QString, StorageError> target = prepareTarget(bucket, path, upsert);
    if (!target)
        return std::unexpected(target.error());
    QSaveFile file(*target);
    if (!file.open(QIODevice::WriteOnly))
        return std::unexpected(unwritten(file.error()));
    if (const QFileDevice::FileError written = m_writeBytes(file, bytes); written != QFileDevice::NoError)
        return std::unexpected(unwritten(written)); // the new file is dropped unseen
    const std::optional<StoredObject> previous = find(bucket.name, path.name());
    const std::expected<StoredObject, StorageError> stored = record(bucket, path, bytes.size(), metadata);
    if (!stored)
        return stored;
    if (!file.commit()) {
        restore(bucket, path, previous);
        return std::unexpected(unwritten(file.error()));
    }
    return stored;
}

std::expected<StoredObject, StorageError> ObjectStore::adopt(const BucketSpec &bucket, const ObjectPath &path,
                                                             const QString &file, const ObjectMetadata &metadata, bool upsert)
{
    const std::expected<QString, StorageError> target = prepareTarget(bucket, path, upsert);
    if (!target)
        return std::unexpected(target.error());
    const qint64 size = QFileInfo(file).size();
    const std::optional<StoredObject> previous = find(bucket.name, path.name());
    const std::expected<StoredObject, StorageError> stored = record(bucket, path, size, metadata);
    if (!stored)
        return stored;
    // rename(2) replaces an existing object in one step.
    if (std::rename(QFile::encodeName(file).constData(), QFile::encodeName(*target).constData()) != 0) {
        restore(bucket, path, previous);
        return std::unexpected(StorageError::internal(QStringLiteral("The object could not be written.")));
    }
    return stored;
}

void ObjectStore::restore(const BucketSpec &bucket, const ObjectPath &path, const std::optional<StoredObject> &previous)
{
    QSqlQuery query = previous
                          ? m_db.prepare(QStringLiteral("UPDATE storage_objects SET owner = ?, content_type = ?, size = ?, "
                                                        "cache_control = ?, etag = ?, updated_at = ? WHERE bucket = ? AND name = ?"),
                                         {previous->owner.isEmpty() ? QVariant() : QVariant(previous->owner), previous->contentType,
                                          previous->size, previous->cacheControl, previous->etag, previous->updatedAt,
                                          bucket.name, path.name()})
                          : m_db.prepare(QStringLiteral("DELETE FROM storage_objects WHERE bucket = ? AND name = ?"),
                                         {bucket.name, path.name()});
    query.exec();
}

QList<StoredObject> ObjectStore::remove(const BucketSpec &bucket, const QList<ObjectPath> &paths)
{
    QList<StoredObject> removed;
    for (const ObjectPath &path : paths) {
        const std::optional<StoredObject> object = find(bucket.name, path.name());
        if (!object)
            continue;
        QSqlQuery query = m_db.prepare(QStringLiteral("DELETE FROM storage_objects WHERE bucket = ? AND name = ?"),
                                       {bucket.name, path.name()});
        if (!query.exec())
            continue;
        QFile::remove(filePath(bucket.name, path));
        pruneEmptyFolders(bucket.name, path);
        removed.append(*object);
    }
    return removed;
}

void ObjectStore::pruneEmptyFolders(const QString &bucket, const ObjectPath &path) const
{
    QStringList folders = path.segments;
    folders.removeLast();
    QDir dir(m_root + QLatin1Char('/') + bucket);
    while (!folders.isEmpty()) {
        // rmdir only removes a folder that is empty.
        if (!dir.rmdir(folders.join(QLatin1Char('/'))))
            return;
        folders.removeLast();
    }
}
