#pragma once

#include "FakeBackend.h"
#include "ManualClock.h"
#include "MotionUploadService.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>

namespace MotionTest {

inline const QString motionId = QStringLiteral("6F1C2B8A-0D3E-4A5B-9C7D-112233445566");
inline const QString objectPath = QStringLiteral("user-1/6f1c2b8a-0d3e-4a5b-9c7d-112233445566.mov");

inline QCoro::Task<std::optional<QString>> tokenTask(QString token)
{
    co_return token;
}

template<typename T>
QCoro::Task<> finishInto(QCoro::Task<T> task, std::optional<T> *result)
{
    *result = co_await std::move(task);
}

// A storage server that keeps what it is sent: a creation answers the upload's location, each
// PATCH at the offset it holds is appended, HEAD reports that offset. A test may make it
// misbehave per request.
struct TusServer
{
    QByteArray stored;
    bool created = false;
    QByteArray location = "/storage/v1/upload/resumable/upload-1";
    // Called for each PATCH before it is stored; an answer given is sent instead.
    std::function<std::optional<ScriptedResponse>(const RecordedRequest &, int patchNumber)> patchFault;
    std::function<std::optional<ScriptedResponse>(const RecordedRequest &)> headFault;
    int patches = 0;

    std::optional<ScriptedResponse> answer(const RecordedRequest &request)
    {
        if (request.method == QLatin1String("POST") && request.path == QLatin1String("/storage/v1/upload/resumable/sign")) {
            created = true;
            return ScriptedResponse::empty(201).withHeader("Location", location).withHeader("Tus-Resumable", "1.0.0");
        }
        if (!request.path.startsWith(QLatin1String("/storage/v1/upload/resumable/upload-1")))
            return std::nullopt;
        if (request.method == QLatin1String("PATCH")) {
            ++patches;
            if (patchFault) {
                if (std::optional<ScriptedResponse> fault = patchFault(request, patches))
                    return fault;
            }
            if (request.header("Upload-Offset").toLongLong() != stored.size())
                return ScriptedResponse::empty(409);
            stored += request.body;
            return ScriptedResponse::empty(204).withHeader("Upload-Offset", QByteArray::number(stored.size()));
        }
        if (request.method == QLatin1String("HEAD")) {
            if (headFault) {
                if (std::optional<ScriptedResponse> fault = headFault(request))
                    return fault;
            }
            return ScriptedResponse::empty(200).withHeader("Upload-Offset", QByteArray::number(stored.size()));
        }
        return std::nullopt;
    }
};

// The fake backend as web API and storage, a manual clock, fresh tokens per request, and the
// stages and monotonic times of every request recorded.
struct Fixture
{
    Fixture()
    {
        backend.setHandler([this](const RecordedRequest &request) -> std::optional<ScriptedResponse> {
            if (std::optional<ScriptedResponse> answer = tus.answer(request))
                return answer;
            return ScriptedResponse::empty(404);
        });
        QObject::connect(&backend, &FakeBackend::requestReceived, &backend, [this](const RecordedRequest &) {
            times.append(clock.elapsedMs(ClockKind::Monotonic));
        });
        environment.network = &network;
        environment.webHost = backend.url();
        environment.storageOrigin = backend.url();
        environment.anonKey = QStringLiteral("anon-key");
        environment.accessToken = [this]() { return tokenTask(QStringLiteral("token-%1").arg(++tokens)); };
        environment.clock = &clock;
    }

    QString clip(qint64 size)
    {
        const QString path = dir.filePath(QStringLiteral("clip-%1.mov").arg(size));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            QByteArray block(1024 * 1024, Qt::Uninitialized);
            for (qsizetype i = 0; i < block.size(); ++i)
                block[i] = char(i * 7 + i / 251);
            for (qint64 left = size; left > 0; left -= block.size())
                file.write(block.constData(), std::min<qint64>(left, block.size()));
        }
        return path;
    }

    // Runs `task` to its end, moving the manual clock whenever only its sleeps are left.
    template<typename T>
    T run(QCoro::Task<T> task)
    {
        std::optional<T> result;
        finishInto(std::move(task), &result); // runs on by itself
        QElapsedTimer guard;
        guard.start();
        while (!result && guard.elapsed() < 60'000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            // The upload waits for one thing at a time: while it sleeps, no request is out.
            if (!result && clock.pendingSleeps() > 0)
                clock.advance(500);
        }
        if (!result)
            qFatal("The upload did not end");
        return std::move(*result);
    }

    MotionUploadService::Result upload(const QString &path, MotionUploadDetails details = {}, double duration = 4.5,
                                       double cover = 1.25)
    {
        if (details.name.isEmpty())
            details.name = QStringLiteral("Checkout flow");
        MotionUploadService::Progress progress = [this](MotionUploadStage stage) { stages.append(stage.text()); };
        return run(MotionUploadService::upload(path, details, progress, duration, cover, environment));
    }

    // The web API's standard answers for one upload whose polls answer `states` in turn.
    void serveMotion(const QList<QJsonObject> &states)
    {
        backend.on(QStringLiteral("POST"), QStringLiteral("/api/motion"),
                   ScriptedResponse::json(QJsonObject{{"id", motionId}, {"path", objectPath}, {"token", "upload-token"}}));
        backend.on(QStringLiteral("POST"), QStringLiteral("/api/motion/") + motionId.toLower(),
                   ScriptedResponse::json(QJsonObject{}));
        for (const QJsonObject &state : states)
            backend.enqueue(QStringLiteral("GET"), QStringLiteral("/api/motion/") + motionId.toLower(),
                            ScriptedResponse::json(state));
    }

    QList<RecordedRequest> requests(const QString &method) const
    {
        QList<RecordedRequest> list;
        for (const RecordedRequest &r : backend.requests()) {
            if (r.method == method)
                list.append(r);
        }
        return list;
    }

    QTemporaryDir dir;
    FakeBackend backend;
    TusServer tus;
    QNetworkAccessManager network;
    ManualClock clock;
    MotionUploadEnvironment environment;
    int tokens = 0;
    QStringList stages;
    QList<qint64> times;
};

} // namespace MotionTest
