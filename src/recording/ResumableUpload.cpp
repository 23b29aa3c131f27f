#include "ResumableUpload.h"

#include "Clock.h"

#include <QFile>
#include <QCoroFuture>
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace {

constexpr auto resumablePrefix = "/storage/v1/upload/resumable/";

std::optional<qint64> decimal(const QByteArray &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

struct Chunk
{
    bool ok = false;
    QByteArray bytes;
};

// Reads off the GUI thread.
Chunk readChunk(const QString &path, qint64 offset, qint64 length)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset))
        return {};
    Chunk chunk;
    chunk.bytes = file.read(length);
    chunk.ok = file.error() == QFileDevice::NoError;
    return chunk;
}

MotionUploadError cancelledError()
{
    return MotionUploadError::platform(MotionUploadError::Kind::cancelled, QStringLiteral("The upload was cancelled."));
}

} // namespace

ResumableUpload::ResumableUpload(MotionUploadEnvironment environment, CancelToken cancel)
    : m_environment(std::move(environment))
    , m_cancel(std::move(cancel))
{
}

QUrl ResumableUpload::signURL(const QUrl &storageOrigin)
{
    if (!storageOrigin.isValid() || storageOrigin.host().isEmpty())
        return {};
    QUrl url = storageOrigin.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
    url.setPath(QStringLiteral("/storage/v1/upload/resumable/sign"));
    return url.isValid() ? url : QUrl();
}

QByteArray ResumableUpload::metadata(const QString &objectPath)
{
    const QList<QPair<QByteArray, QByteArray>> items{{"bucketName", bucket},
                                                     {"objectName", objectPath.toUtf8()},
                                                     {"contentType", "video/quicktime"},
                                                     {"cacheControl", "0"}};
    QByteArrayList parts;
    for (const auto &[key, value] : items)
        parts.append(key + ' ' + value.toBase64());
    return parts.join(',');
}

QUrl ResumableUpload::uploadURL(const QUrl &signURL, const QByteArray &location)
{
    if (location.isEmpty())
        return {};
    const QUrl resolved = signURL.resolved(QUrl::fromEncoded(location, QUrl::StrictMode));
    if (!resolved.isValid() || resolved.host().compare(signURL.host(), Qt::CaseInsensitive) != 0
        || !resolved.path().startsWith(QLatin1String(resumablePrefix)))
        return {};
    return resolved;
}

int ResumableUpload::percent(qint64 offset, qint64 size)
{
    return size <= 0 ? 100 : int(std::round(double(offset) / double(size) * 100.0));
}

QNetworkRequest ResumableUpload::request(const QUrl &url, const QString &uploadToken, int timeoutMs) const
{
    QNetworkRequest request(url);
    request.setRawHeader("apikey", m_environment.anonKey.toUtf8());
    request.setRawHeader("Tus-Resumable", "1.0.0");
    request.setRawHeader("x-signature", uploadToken.toUtf8());
    request.setTransferTimeout(timeoutMs);
    return request;
}

QCoro::Task<std::optional<qint64>> ResumableUpload::askOffset(QUrl uploadURL, QString uploadToken, qint64 size)
{
    const QNetworkRequest head = request(uploadURL, uploadToken, headTimeoutMs);
    const QByteArray method = "HEAD";
    const QByteArray body;
    QCoro::Task<std::expected<MotionHttpAnswer, MotionUploadError>> asking =
        MotionHttp::send(m_environment.network, head, method, body, m_cancel);
    const std::expected<MotionHttpAnswer, MotionUploadError> answer = co_await std::move(asking);
    if (!answer || !answer->hasHeader("Upload-Offset"))
        co_return std::nullopt;
    const std::optional<qint64> offset = decimal(answer->header("Upload-Offset"));
    if (!offset || *offset < 0 || *offset > size)
        co_return std::nullopt;
    co_return offset;
}

QCoro::Task<ResumableUpload::Result> ResumableUpload::run(QString path, qint64 size, QString objectPath,
                                                          QString uploadToken, Progress progress)
{
    const QUrl sign = signURL(m_environment.storageOrigin);
    if (sign.isEmpty())
        co_return std::unexpected(MotionUploadError::failed(MotionUploadFailure::unavailable()));

    QNetworkRequest create = request(sign, uploadToken, creationTimeoutMs);
    create.setRawHeader("Upload-Length", QByteArray::number(size));
    create.setRawHeader("Upload-Metadata", metadata(objectPath));
    const QByteArray post = "POST";
    const QByteArray noBody;
    QCoro::Task<std::expected<MotionHttpAnswer, MotionUploadError>> creating =
        MotionHttp::send(m_environment.network, create, post, noBody, m_cancel);
    const std::expected<MotionHttpAnswer, MotionUploadError> created = co_await std::move(creating);
    if (!created)
        co_return std::unexpected(created.error());
    const QUrl upload = created->status >= 200 && created->status <= 299 ? uploadURL(sign, created->header("Location"))
                                                                         : QUrl();
    if (upload.isEmpty())
        co_return std::unexpected(MotionUploadError::failed(MotionUploadFailure::startFailed()));

    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            co_return std::unexpected(MotionUploadError::platform(MotionUploadError::Kind::file,
                                                                  MotionUploadFailure::unreadableClip()));
    }
    if (size < 1)
        co_return Result();

    Clock *clock = m_environment.clock ? m_environment.clock : Clock::system();
    qint64 offset = 0;
    int recoveries = 0;
    for (;;) {
        const qint64 wanted = std::min(chunkSize, size - offset);
        QFuture<Chunk> reading = QtConcurrent::run(readChunk, path, offset, wanted);
        const Chunk chunk = co_await reading;
        if (m_cancel.isCancelled())
            co_return std::unexpected(cancelledError());
        // A short read means the file shrank: sending it would never reach the announced size.
        bool acknowledged = false;
        if (chunk.ok && chunk.bytes.size() == wanted) {
            QNetworkRequest patch = request(upload, uploadToken, patchTimeoutMs);
            patch.setRawHeader("Upload-Offset", QByteArray::number(offset));
            patch.setRawHeader("Content-Type", "application/offset+octet-stream");
            const QByteArray method = "PATCH";
            QCoro::Task<std::expected<MotionHttpAnswer, MotionUploadError>> sending =
                MotionHttp::send(m_environment.network, patch, method, chunk.bytes, m_cancel);
            const std::expected<MotionHttpAnswer, MotionUploadError> answer = co_await std::move(sending);
            if (!answer && answer.error().kind == MotionUploadError::Kind::cancelled)
                co_return std::unexpected(answer.error());
            acknowledged = answer && answer->status >= 200 && answer->status <= 299
                           && decimal(answer->header("Upload-Offset")) == offset + chunk.bytes.size();
        }
        if (acknowledged) {
            offset += chunk.bytes.size();
            if (progress)
                progress(MotionUploadStage::uploading(percent(offset, size)));
            if (offset >= size)
                co_return Result();
            recoveries = 0;
            continue;
        }
        if (recoveries >= recoveriesPerChunk)
            co_return std::unexpected(MotionUploadError::failed(MotionUploadFailure::interrupted()));
        const std::chrono::milliseconds pause((recoveries + 1) * 1000);
        QCoro::Task<bool> sleeping = clock->sleep(pause, m_cancel);
        const bool waited = co_await std::move(sleeping);
        if (!waited)
            co_return std::unexpected(cancelledError());
        QCoro::Task<std::optional<qint64>> asking = askOffset(upload, uploadToken, size);
        const std::optional<qint64> held = co_await std::move(asking);
        if (held)
            offset = *held;
        if (offset >= size)
            co_return Result();
        ++recoveries;
    }
}
