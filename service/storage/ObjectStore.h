#pragma once

#include "ObjectPath.h"
#include "StorageBuckets.h"
#include "StorageError.h"

#include <QFileDevice>
#include <QJsonObject>
#include <QString>

#include <expected>
#include <functional>
#include <optional>

class ServiceDatabase;

struct StoredObject
{
    QString id;
    QString bucket;
    QString name;
    QString owner; // empty when the account is gone
    QString contentType;
    QString cacheControl;
    QString etag;
    qint64 size = 0;
    qint64 createdAt = 0; // micros
    qint64 updatedAt = 0;

    // The row as the storage API lists a removed object.
    QJsonObject toJson() const;
};

struct ObjectMetadata
{
    QString owner;
    QString contentType;
    QString cacheControl;
};

// The stored objects: each a file <root>/<bucket>/<name> with its row in storage_objects.
// A file is written whole before its row says it exists, and replaced in one step once the
// row is stored; when either cannot be stored (a full disk answers 507), the object stays as
// it was.
class ObjectStore
{
public:
    // Writes an object's bytes into its (new) file and gives the file's error; tests put in
    // one that fails as a full disk does.
    using ByteWriter = std::function<QFileDevice::FileError(QFileDevice &file, const QByteArray &bytes)>;

    ObjectStore(ServiceDatabase &db, QString root);
    void setByteWriter(ByteWriter writer) { m_writeBytes = std::move(writer); }
    // The writer in use unless another is set: all the bytes, flushed.
    static QFileDevice::FileError writeWhole(QFileDevice &file, const QByteArray &bytes);

    QString root() const { return m_root; }
    std::optional<StoredObject> find(const QString &bucket, const QString &name) const;
    QString filePath(const QString &bucket, const ObjectPath &path) const;

    std::expected<StoredObject, StorageError> put(const BucketSpec &bucket, const ObjectPath &path, const QByteArray &bytes,
                                                  const ObjectMetadata &metadata, bool upsert);
    // Moves a finished file (on the same file system) into place as the object.
    std::expected<StoredObject, StorageError> adopt(const BucketSpec &bucket, const ObjectPath &path, const QString &file,
                                                    const ObjectMetadata &metadata, bool upsert);
    // Removes the objects among `paths` that exist; gives what was removed.
    QList<StoredObject> remove(const BucketSpec &bucket, const QList<ObjectPath> &paths);

private:
    std::expected<QString, StorageError> prepareTarget(const BucketSpec &bucket, const ObjectPath &path, bool upsert) const;
    std::expected<StoredObject, StorageError> record(const BucketSpec &bucket, const ObjectPath &path, qint64 size,
                                                     const ObjectMetadata &metadata);
    // The row of an object whose file could not be put in place, back as it was.
    void restore(const BucketSpec &bucket, const ObjectPath &path, const std::optional<StoredObject> &previous);
    void pruneEmptyFolders(const QString &bucket, const ObjectPath &path) const;

    ServiceDatabase &m_db;
    QString m_root;
    ByteWriter m_writeBytes;
};
