#pragma once

#include "BackendTransport.h"

#include <QPointer>
#include <QStringList>

struct UploadOptions
{
    QString contentType = QStringLiteral("application/octet-stream");
    QString cacheControl = QStringLiteral("3600"); // seconds, sent as "max-age=<n>"
    bool upsert = false;                            // replace an existing object
};

// Objects of one storage bucket. Object paths are "<folder>/<name>" below the bucket; a
// leading "/" is dropped, and a path with an empty, "." or ".." piece is refused.
class StorageBucket
{
public:
    StorageBucket(BackendTransport *transport, QString bucket);

    QString name() const { return m_bucket; }

    // POST /storage/v1/object/<bucket>/<path>
    QCoro::Task<BackendResult> upload(QString path, QByteArray data, UploadOptions options = {}) const;
    // PUT: replaces an existing object.
    QCoro::Task<BackendResult> update(QString path, QByteArray data, UploadOptions options = {}) const;
    // GET /storage/v1/object/authenticated/<bucket>/<path>, with the session's token; the
    // object's bytes are the response body. (A task of std::expected<QByteArray, …> does not
    // compile with QCoro 0.8 and g++ 12 in debug builds.)
    QCoro::Task<BackendResult> download(QString path, CancelToken cancel = {}) const;
    // DELETE /storage/v1/object/<bucket> {"prefixes":[…]}
    QCoro::Task<BackendResult> remove(QStringList paths) const;

    // The percent-encoded "<bucket>/<path>", or empty when the path is refused.
    static QString encodedObjectPath(const QString &bucket, const QString &path);

private:
    static QCoro::Task<BackendResult> send(QPointer<BackendTransport> transport, BackendRequest request);
    QCoro::Task<BackendResult> write(QByteArray method, QString path, QByteArray data,
                                     UploadOptions options) const;

    QPointer<BackendTransport> m_transport;
    QString m_bucket;
};
