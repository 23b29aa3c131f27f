#pragma once

#include "ObjectPath.h"
#include "ServiceRequest.h"
#include "ServiceResponse.h"
#include "StorageError.h"

#include <QString>

#include <expected>
#include <functional>
#include <optional>

class ObjectStore;
class ServiceDatabase;

// Resumable uploads (TUS 1.0.0, with the creation extension): POST makes an upload of a
// stated length, each PATCH appends at the offset the server holds, HEAD tells that offset.
// The bytes received so far are kept in a file, so an upload interrupted by a lost
// connection or a restart of the service goes on where it stopped; when the last byte
// arrives the file becomes the object. An upload untouched for a day is removed.
class ResumableUploads
{
public:
    // Who sends an upload: a signed-in account, or the holder of a signed upload token.
    struct Credential
    {
        QString userId;
        QString signature;
    };
    // What a signed upload token grants: one object of its account, of the length announced
    // when the token was issued.
    struct SignedUpload
    {
        QString owner;
        qint64 length = 0;
    };
    // The upload a signed token was issued for with this bucket and object; none when the
    // token does not grant exactly that upload.
    using SignatureCheck = std::function<std::optional<SignedUpload>(const QString &signature, const QString &bucket,
                                                                     const QString &name)>;

    static constexpr qint64 staleAfterSeconds = 24 * 60 * 60;

    ResumableUploads(ServiceDatabase &db, ObjectStore &objects, QString folder, SignatureCheck check);

    // `location` is the path the upload's own address starts with.
    ServiceResponse create(const ServiceRequest &request, const Credential &credential, const QString &location);
    ServiceResponse append(const ServiceRequest &request, const QString &id, const Credential &credential);
    ServiceResponse offset(const QString &id, const Credential &credential);
    static ServiceResponse options();
    // Removes uploads untouched for a day, and files of uploads nobody knows.
    void removeStale();

private:
    struct Upload
    {
        QString id;
        QString bucket;
        QString name;
        QString owner;
        QString signatureHash;
        qint64 length = 0;
        qint64 offset = 0;
        QString contentType;
        QString cacheControl;
        bool upsert = false;
        bool completed = false;
    };

    std::optional<Upload> find(const QString &id) const;
    bool mayUse(const Upload &upload, const Credential &credential) const;
    QString partFile(const QString &id) const;
    void discard(const QString &id);
    std::expected<void, StorageError> finish(const Upload &upload);
    ServiceResponse withOffset(ServiceResponse response, const Upload &upload) const;

    ServiceDatabase &m_db;
    ObjectStore &m_objects;
    QString m_folder;
    SignatureCheck m_check;
};
