#pragma once

#include "CancelToken.h"
#include "MotionHttp.h"
#include "MotionUploadEnvironment.h"
#include "MotionUploadError.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QUuid>

#include <expected>

// The client of the service's motion web API ("/api/motion" on the web host): requests signed
// with the session's access token, answers decoded or turned into a MotionUploadFailure, and
// the waits that poll a motion until the service has processed or analysed it.
class MotionWebApi
{
public:
    template<typename T>
    using Result = std::expected<T, MotionUploadError>;

    // A session opened for an upload.
    struct Session
    {
        QUuid id;
        QString path;  // the object path in "motion-originals"
        QString token; // the upload token of the resumable upload
    };
    // A motion's state.
    struct Media
    {
        std::optional<QString> status;
        std::optional<QString> analysisStatus;
        std::optional<QString> version;
    };
    enum class Wait { processing, analysis };

    static constexpr int requestTimeoutMs = 30'000;
    static constexpr qint64 pollIntervalMs = 2'500;

    explicit MotionWebApi(MotionUploadEnvironment environment, CancelToken cancel = {});

    // "/api/motion/<id in lower case>".
    static QString motionPath(const QUuid &id);

    // A request for `path` on the web host, carrying the session's bearer token.
    QCoro::Task<Result<QNetworkRequest>> makeRequest(QString path) const;

    QCoro::Task<Result<Session>> createSession(QJsonObject body) const;
    // POST {"action": action}; a 2xx answer must still be JSON.
    QCoro::Task<Result<void>> act(QUuid id, QString action) const;
    QCoro::Task<Result<Media>> state(QUuid id) const;
    // Polls the motion every 2.5 s until it is ready (or failed), or until `minutes` have passed
    // on the monotonic clock.
    QCoro::Task<Result<Media>> waitFor(QUuid id, Wait wait, double minutes) const;

    // The failure a non-2xx answer stands for.
    static MotionUploadFailure problem(const MotionHttpAnswer &answer);
    static Result<Session> decodeSession(const MotionHttpAnswer &answer);
    static Result<Media> decodeMedia(const MotionHttpAnswer &answer);
    static Result<void> decodeEmpty(const MotionHttpAnswer &answer);

private:
    QCoro::Task<Result<MotionHttpAnswer>> send(QString path, QByteArray method, QByteArray body) const;

    MotionUploadEnvironment m_environment;
    CancelToken m_cancel;
};
