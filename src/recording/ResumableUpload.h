#pragma once

#include "CancelToken.h"
#include "MotionHttp.h"
#include "MotionUploadEnvironment.h"
#include "MotionUploadError.h"
#include "MotionUploadStage.h"

#include <QCoroTask>
#include <QUrl>

#include <expected>
#include <functional>

// Sends a clip into the storage bucket "motion-originals" with the resumable upload protocol
// (TUS 1.0.0) through storage's signed-upload endpoint: one creation request, then chunks of
// at most 6 MiB, each acknowledged with its new offset. A failed chunk is tried again after 1,
// 2 and 3 s, from the offset storage reports it holds. Every request carries the project key
// and the upload token ("apikey", "x-signature"), never the session's token.
class ResumableUpload
{
public:
    using Progress = std::function<void(MotionUploadStage)>;
    using Result = std::expected<void, MotionUploadError>;

    static constexpr auto bucket = "motion-originals";
    static constexpr qint64 chunkSize = 6 * 1024 * 1024;
    static constexpr int recoveriesPerChunk = 3;
    static constexpr int creationTimeoutMs = 60'000;
    static constexpr int patchTimeoutMs = 120'000;
    static constexpr int headTimeoutMs = 60'000;

    ResumableUpload(MotionUploadEnvironment environment, CancelToken cancel = {});

    // "<storage origin>/storage/v1/upload/resumable/sign"; empty when there is no origin.
    static QUrl signURL(const QUrl &storageOrigin);
    // The "Upload-Metadata" value for an object at `objectPath`.
    static QByteArray metadata(const QString &objectPath);
    // The upload URL a creation answer's "Location" names, when it lies on the storage origin's
    // host under "/storage/v1/upload/resumable/"; empty otherwise.
    static QUrl uploadURL(const QUrl &signURL, const QByteArray &location);
    // The whole percent of `offset` in `size`, halves away from zero.
    static int percent(qint64 offset, qint64 size);

    // Stores the `size` bytes of the file at `path` as `objectPath`.
    QCoro::Task<Result> run(QString path, qint64 size, QString objectPath, QString uploadToken, Progress progress);

private:
    QNetworkRequest request(const QUrl &url, const QString &uploadToken, int timeoutMs) const;
    QCoro::Task<std::optional<qint64>> askOffset(QUrl uploadURL, QString uploadToken, qint64 size);

    MotionUploadEnvironment m_environment;
    CancelToken m_cancel;
};
