#include "ResumableUploads.h"

#include "ObjectStore.h"
#include "Secrets.h"
#include "ServiceDatabase.h"
#include "SqlFailure.h"
#include "StorageBuckets.h"
#include "UuidValue.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

namespace {

constexpr auto tusVersion = "1.0.0";

ServiceResponse tus(ServiceResponse response)
{
    response.withHeader("Tus-Resumable", tusVersion).withHeader("Cache-Control", "no-store");
    return response;
}

ServiceResponse failure(const StorageError &error)
{
    return tus(error.toResponse());
}

std::optional<qint64> parseCount(const QByteArray &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok || value < 0 || text.trimmed().startsWith('+'))
        return std::nullopt;
    return value;
}

// "key base64,key base64": the values decoded; nothing when an item is malformed.
std::optional<QHash<QString, QString>> parseMetadata(const QByteArray &header)
{
    QHash<QString, QString> values;
    for (const QByteArray &item : header.split(',')) {
        const QByteArray trimmed = item.trimmed();
        if (trimmed.isEmpty())
            continue;
        const qsizetype space = trimmed.indexOf(' ');
        const QByteArray key = space < 0 ? trimmed : trimmed.left(space);
        const QByteArray encoded = space < 0 ? QByteArray() : trimmed.mid(space + 1).trimmed();
        const auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        values.insert(QString::fromLatin1(key), QString::fromUtf8(*decoded));
    }
    return values;
}

QString cacheControlFrom(const QString &value)
{
    bool number = false;
    value.toLongLong(&number);
    return number ? QStringLiteral("max-age=") + value : value.left(200);
}

} // namespace

ResumableUploads::ResumableUploads(ServiceDatabase &db, ObjectStore &objects, QString folder, SignatureCheck check)
    : m_db(db)
    , m_objects(objects)
    , m_folder(std::move(folder))
    , m_check(std::move(check))
{
    QDir().mkpath(m_folder);
}

QString ResumableUploads::partFile(const QString &id) const
{
    return m_folder + QLatin1Char('/') + id + QStringLiteral(".part");
}

std::optional<ResumableUploads::Upload> ResumableUploads::find(const QString &id) const
{
    QSqlQuery query = m_db.prepare(QStringLiteral("SELECT id, bucket, name, owner, signature_hash, upload_length, upload_offset, "
                                                  "content_type, cache_control, upsert, completed_at "
                                                  "FROM storage_uploads WHERE id = ?"),
                                   {id});
    if (!query.exec() || !query.next())
        return std::nullopt;
    Upload upload;
    upload.id = query.value(0).toString();
    upload.bucket = query.value(1).toString();
    upload.name = query.value(2).toString();
    upload.owner = query.value(3).toString();
    upload.signatureHash = query.value(4).toString();
    upload.length = query.value(5).toLongLong();
    upload.offset = query.value(6).toLongLong();
    upload.contentType = query.value(7).toString();
    upload.cacheControl = query.value(8).toString();
    upload.upsert = query.value(9).toLongLong() != 0;
    upload.completed = !query.value(10).isNull();
    return upload;
}

bool ResumableUploads::mayUse(const Upload &upload, const Credential &credential) const
{
    if (!upload.signatureHash.isEmpty())
        return !credential.signature.isEmpty()
               && Secrets::constantTimeEquals(Secrets::sha256Hex(credential.signature).toLatin1(), upload.signatureHash.toLatin1());
    return !credential.userId.isEmpty() && credential.userId == upload.owner;
}

void ResumableUploads::discard(const QString &id)
{
    QFile::remove(partFile(id));
    QSqlQuery query = m_db.prepare(QStringLiteral("DELETE FROM storage_uploads WHERE id = ?"), {id});
    query.exec();
}

ServiceResponse ResumableUploads::withOffset(ServiceResponse response, const Upload &upload) const
{
    response.withHeader("Upload-Offset", QByteArray::number(upload.offset))
        .withHeader("Upload-Length", QByteArray::number(upload.length));
    return tus(std::move(response));
}

ServiceResponse ResumableUploads::options()
{
    ServiceResponse response = ServiceResponse::empty(204);
    response.withHeader("Tus-Version", tusVersion)
        .withHeader("Tus-Extension", "creation")
        .withHeader("Tus-Max-Size", QByteArray::number(StorageBuckets::videoLimit));
    return tus(std::move(response));
}

ServiceResponse ResumableUploads::create(const ServiceRequest &request, const Credential &credential, const QString &location)
{
    if (request.header("tus-resumable") != tusVersion)
        return tus(StorageError::make(412, QStringLiteral("Precondition Failed"), QStringLiteral("UnsupportedVersion"),
                                      QStringLiteral("Tus-Resumable must be 1.0.0"))
                       .toResponse()
                       .withHeader("Tus-Version", tusVersion));
    const std::optional<qint64> length = parseCount(request.header("upload-length"));
    const std::optional<QHash<QString, QString>> metadata = parseMetadata(request.header("upload-metadata"));
    if (!length || !metadata)
        return failure(StorageError::make(400, QStringLiteral("Invalid Input"), QStringLiteral("InvalidRequest"),
                                          QStringLiteral("Upload-Length and Upload-Metadata are required.")));
    const BucketSpec *bucket = StorageBuckets::find(metadata->value(QStringLiteral("bucketName")));
    if (!bucket)
        return failure(StorageError::make(404, QStringLiteral("Bucket not found"), QStringLiteral("NoSuchBucket"),
                                          QStringLiteral("Bucket not found")));
    const std::optional<ObjectPath> path = ObjectPath::fromName(metadata->value(QStringLiteral("objectName")));
    if (!path)
        return failure(StorageError::invalidKey());
    const QString contentType = metadata->value(QStringLiteral("contentType"), QStringLiteral("application/octet-stream"));
    if (!bucket->contentTypes.contains(StorageBuckets::baseType(contentType)))
        return failure(StorageError::unsupportedType(contentType));
    if (*length > bucket->sizeLimit)
        return failure(StorageError::tooLarge());

    // A signed token grants exactly one object of the length it was issued for; an account
    // writes in its own folder.
    QString owner;
    if (!credential.signature.isEmpty()) {
        const std::optional<SignedUpload> granted = m_check ? m_check(credential.signature, bucket->name, path->name()) : std::nullopt;
        if (!granted)
            return failure(StorageError::unauthorized(QStringLiteral("The upload token does not allow this upload.")));
        if (*length != granted->length)
            return failure(StorageError::make(400, QStringLiteral("Invalid Input"), QStringLiteral("InvalidRequest"),
                                              QStringLiteral("Upload-Length must be the %1 bytes the upload was opened for.")
                                                  .arg(granted->length)));
        owner = granted->owner;
    } else if (credential.userId.isEmpty() || path->owner() != credential.userId) {
        return failure(StorageError::unauthorized(QStringLiteral("new row violates row-level security policy")));
    } else {
        owner = credential.userId;
    }
    const bool upsert = request.header("x-upsert").trimmed().toLower() == "true";
    if (!upsert && m_objects.find(bucket->name, path->name()))
        return failure(StorageError::duplicate());

    removeStale();
    QSqlQuery pending = m_db.prepare(QStringLiteral("SELECT id FROM storage_uploads WHERE bucket = ? AND name = ? "
                                                    "AND completed_at IS NULL"),
                                     {bucket->name, path->name()});
    if (pending.exec() && pending.next()) {
        const std::optional<Upload> earlier = find(pending.value(0).toString());
        pending.finish();
        // The same sender starting over replaces its own unfinished upload.
        if (earlier && !mayUse(*earlier, credential))
            return failure(StorageError::make(409, QStringLiteral("Duplicate"), QStringLiteral("ResourceLocked"),
                                              QStringLiteral("The object is being uploaded.")));
        if (earlier)
            discard(earlier->id);
    }

    const QString id = Secrets::randomToken(24);
    QFile part(partFile(id));
    if (!part.open(QIODevice::WriteOnly))
        return failure(StorageError::internal(QStringLiteral("The upload could not be started.")));
    part.close();
    const qint64 now = m_db.nowMicros();
    QSqlQuery insert = m_db.prepare(
        QStringLiteral("INSERT INTO storage_uploads (id, bucket, name, owner, signature_hash, upload_length, content_type, "
                       "cache_control, upsert, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {id, bucket->name, path->name(), owner,
         credential.signature.isEmpty() ? QVariant() : QVariant(Secrets::sha256Hex(credential.signature)), *length,
         contentType, cacheControlFrom(metadata->value(QStringLiteral("cacheControl"), QStringLiteral("3600"))),
         upsert ? 1 : 0, now, now});
    if (!insert.exec()) {
        QFile::remove(partFile(id));
        return failure(StorageError::internal(QStringLiteral("The upload could not be started.")));
    }
    if (*length == 0) {
        const std::expected<void, StorageError> finished = finish(*find(id));
        if (!finished)
            return failure(finished.error());
    }
    ServiceResponse response = ServiceResponse::empty(201);
    response.withHeader("Location", (location + QLatin1Char('/') + id).toUtf8()).withHeader("Upload-Offset", "0");
    return tus(std::move(response));
}

ServiceResponse ResumableUploads::append(const ServiceRequest &request, const QString &id, const Credential &credential)
{
    if (request.header("tus-resumable") != tusVersion)
        return tus(ServiceResponse::empty(412).withHeader("Tus-Version", tusVersion));
    if (StorageBuckets::baseType(QString::fromLatin1(request.header("content-type"))) != QLatin1String("application/offset+octet-stream"))
        return failure(StorageError::unsupportedType(QString::fromLatin1(request.header("content-type"))));
    std::optional<Upload> upload = find(id);
    if (!upload || !mayUse(*upload, credential))
        return failure(StorageError::make(404, QStringLiteral("not_found"), QStringLiteral("NoSuchUpload"),
                                          QStringLiteral("Upload not found")));
    const std::optional<qint64> offset = parseCount(request.header("upload-offset"));
    if (!offset || *offset != upload->offset || upload->completed)
        return withOffset(StorageError::make(409, QStringLiteral("Conflict"), QStringLiteral("OffsetMismatch"),
                                             QStringLiteral("The upload holds %1 bytes.").arg(upload->offset))
                              .toResponse(),
                          *upload);
    if (upload->offset + request.body.size() > upload->length)
        return withOffset(StorageError::tooLarge().toResponse(), *upload);

    QFile part(partFile(id));
    if (!part.open(QIODevice::ReadWrite))
        return failure(StorageError::internal(QStringLiteral("The upload's data is gone. Start the upload again.")));
    // Bytes past the recorded offset are from a write that was never acknowledged.
    if ((part.size() != upload->offset && !part.resize(upload->offset)) || !part.seek(upload->offset)
        || part.write(request.body) != request.body.size() || !part.flush())
        return failure(part.error() == QFileDevice::ResourceError ? StorageError::outOfSpace()
                                                                  : StorageError::internal(QStringLiteral("The upload could not be stored.")));
    part.close();
    upload->offset += request.body.size();
    QSqlQuery update = m_db.prepare(QStringLiteral("UPDATE storage_uploads SET upload_offset = ?, updated_at = ? WHERE id = ?"),
                                    {upload->offset, m_db.nowMicros(), id});
    if (!update.exec())
        return failure(SqlFailure::isOutOfSpace(update.lastError())
                           ? StorageError::outOfSpace()
                           : StorageError::internal(QStringLiteral("The upload could not be stored.")));
    if (upload->offset == upload->length) {
        const std::expected<void, StorageError> finished = finish(*upload);
        if (!finished)
            return withOffset(finished.error().toResponse(), *upload);
        upload->completed = true;
    }
    return withOffset(ServiceResponse::empty(204), *upload);
}

std::expected<void, StorageError> ResumableUploads::finish(const Upload &upload)
{
    const BucketSpec *bucket = StorageBuckets::find(upload.bucket);
    const std::optional<ObjectPath> path = ObjectPath::fromName(upload.name);
    if (!bucket || !path)
        return std::unexpected(StorageError::invalidKey());
    const std::expected<StoredObject, StorageError> stored
        = m_objects.adopt(*bucket, *path, partFile(upload.id), {upload.owner, upload.contentType, upload.cacheControl}, upload.upsert);
    if (!stored)
        return std::unexpected(stored.error());
    QSqlQuery done = m_db.prepare(QStringLiteral("UPDATE storage_uploads SET completed_at = ?, updated_at = ? WHERE id = ?"),
                                  {m_db.nowMicros(), m_db.nowMicros(), upload.id});
    done.exec();
    return {};
}

ServiceResponse ResumableUploads::offset(const QString &id, const Credential &credential)
{
    const std::optional<Upload> upload = find(id);
    if (!upload || !mayUse(*upload, credential))
        return tus(ServiceResponse::empty(404));
    return withOffset(ServiceResponse::empty(200), *upload);
}

void ResumableUploads::removeStale()
{
    const qint64 cutoff = m_db.nowMicros() - staleAfterSeconds * 1'000'000;
    QSqlQuery stale = m_db.prepare(QStringLiteral("SELECT id FROM storage_uploads WHERE updated_at < ?"), {cutoff});
    QStringList ids;
    if (stale.exec()) {
        while (stale.next())
            ids.append(stale.value(0).toString());
    }
    stale.finish();
    for (const QString &id : std::as_const(ids))
        discard(id);
    // Files whose upload row is gone (a removal interrupted half-way).
    const QStringList files = QDir(m_folder).entryList({QStringLiteral("*.part")}, QDir::Files);
    for (const QString &file : files) {
        const QString id = file.chopped(5);
        if (!find(id))
            QFile::remove(partFile(id));
    }
}
