#include "StorageBucket.h"

#include "PostgrestEncoding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString normalizedPath(QString path)
{
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    return path;
}

} // namespace

StorageBucket::StorageBucket(BackendTransport *transport, QString bucket)
    : m_transport(transport)
    , m_bucket(std::move(bucket))
{
}

QString StorageBucket::encodedObjectPath(const QString &bucket, const QString &path)
{
    QStringList pieces = normalizedPath(path).split(QLatin1Char('/'));
    pieces.prepend(bucket);
    QStringList encoded;
    for (const QString &piece : std::as_const(pieces)) {
        if (piece.isEmpty() || piece == QLatin1String(".") || piece == QLatin1String(".."))
            return {};
        encoded.append(PostgrestEncoding::encodePathSegment(piece));
    }
    return encoded.join(QLatin1Char('/'));
}

QCoro::Task<BackendResult> StorageBucket::send(QPointer<BackendTransport> transport, BackendRequest request)
{
    if (!transport)
        co_return std::unexpected(BackendError::make(BackendErrorKind::Cancelled));
    if (request.encodedPath.isEmpty())
        co_return std::unexpected(BackendError::make(
            BackendErrorKind::InvalidArgument, QStringLiteral("The storage object path is not valid.")));
    BackendResult result = co_await transport->send(std::move(request));
    co_return result;
}

QCoro::Task<BackendResult> StorageBucket::write(QByteArray method, QString path, QByteArray data,
                                                UploadOptions options) const
{
    BackendRequest request;
    request.method = method;
    const QString object = encodedObjectPath(m_bucket, path);
    if (!object.isEmpty())
        request.encodedPath = QStringLiteral("/storage/v1/object/") + object;
    request.body = std::move(data);
    request.withHeader("Content-Type", options.contentType.toUtf8())
        .withHeader("cache-control", "max-age=" + options.cacheControl.toUtf8())
        .withHeader("x-upsert", options.upsert ? "true" : "false");
    return send(m_transport, std::move(request));
}

QCoro::Task<BackendResult> StorageBucket::upload(QString path, QByteArray data, UploadOptions options) const
{
    return write("POST", std::move(path), std::move(data), std::move(options));
}

QCoro::Task<BackendResult> StorageBucket::update(QString path, QByteArray data, UploadOptions options) const
{
    return write("PUT", std::move(path), std::move(data), std::move(options));
}

QCoro::Task<BackendResult> StorageBucket::download(QString path, CancelToken cancel) const
{
    BackendRequest request;
    const QString object = encodedObjectPath(m_bucket, path);
    if (!object.isEmpty())
        request.encodedPath = QStringLiteral("/storage/v1/object/authenticated/") + object;
    request.cancel = std::move(cancel);
    return send(m_transport, std::move(request));
}

QCoro::Task<BackendResult> StorageBucket::remove(QStringList paths) const
{
    BackendRequest request;
    request.method = "DELETE";
    QJsonArray prefixes;
    for (const QString &path : std::as_const(paths)) {
        if (encodedObjectPath(m_bucket, path).isEmpty())
            return send(m_transport, BackendRequest{}); // refused: empty path
        prefixes.append(normalizedPath(path));
    }
    const QString bucket = encodedObjectPath(m_bucket, QStringLiteral("x"));
    if (!bucket.isEmpty())
        request.encodedPath = QStringLiteral("/storage/v1/object/") + bucket.chopped(2);
    request.body = QJsonDocument(QJsonObject{{QStringLiteral("prefixes"), prefixes}})
                       .toJson(QJsonDocument::Compact);
    request.withHeader("Content-Type", "application/json");
    return send(m_transport, std::move(request));
}
