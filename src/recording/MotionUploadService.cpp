#include "MotionUploadService.h"

#include "MotionWebApi.h"
#include "ResumableUpload.h"
#include "UuidText.h"

#include <QFileInfo>

#include <algorithm>

QJsonObject MotionUploadService::sessionBody(const MotionUploadDetails &details, double duration, double cover,
                                             qint64 bytes)
{
    const bool mayBePublic = details.destination == QLatin1String("inspiration");
    return QJsonObject{{QStringLiteral("name"), details.name},
                       {QStringLiteral("source"), details.source},
                       {QStringLiteral("platform"), details.platform},
                       {QStringLiteral("work_type"), details.workType},
                       {QStringLiteral("destination"), details.destination},
                       {QStringLiteral("isPublic"), mayBePublic && details.isPublic},
                       {QStringLiteral("duration"), duration},
                       {QStringLiteral("start"), 0},
                       {QStringLiteral("end"), duration},
                       {QStringLiteral("cover"), std::min(std::max(cover, 0.0), duration)},
                       {QStringLiteral("bytes"), bytes},
                       {QStringLiteral("mime"), QStringLiteral("video/quicktime")},
                       {QStringLiteral("permission"), true},
                       {QStringLiteral("asTeam"), false}};
}

std::optional<QString> MotionUploadService::posterPath(const std::optional<QString> &version, const QUuid &id)
{
    if (!version)
        return std::nullopt;
    return QStringLiteral("motion/") + UuidText::lower(id) + QLatin1Char('/') + *version + QStringLiteral(".jpg");
}

QCoro::Task<MotionUploadService::Result> MotionUploadService::upload(QString path, MotionUploadDetails details,
                                                                     Progress progress, double duration, double cover,
                                                                     MotionUploadEnvironment environment,
                                                                     CancelToken cancel)
{
    const auto report = [&progress](const MotionUploadStage &stage) {
        if (progress)
            progress(stage);
    };
    report(MotionUploadStage::preparing());
    const QFileInfo file(path);
    if (!file.isFile() || file.size() <= 0)
        co_return std::unexpected(MotionUploadError::failed(MotionUploadFailure::unreadableClip()));
    const qint64 size = file.size();
    if (size > maxBytes)
        co_return std::unexpected(MotionUploadError::failed(MotionUploadFailure::clipTooLarge()));

    const MotionWebApi api(environment, cancel);
    const QJsonObject body = sessionBody(details, duration, cover, size);
    QCoro::Task<MotionWebApi::Result<MotionWebApi::Session>> opening = api.createSession(body);
    const MotionWebApi::Result<MotionWebApi::Session> session = co_await std::move(opening);
    if (!session)
        co_return std::unexpected(session.error());

    ResumableUpload transfer(environment, cancel);
    const QString objectPath = session->path;
    const QString uploadToken = session->token;
    QCoro::Task<ResumableUpload::Result> sending = transfer.run(path, size, objectPath, uploadToken, progress);
    const ResumableUpload::Result sent = co_await std::move(sending);
    if (!sent)
        co_return std::unexpected(sent.error());

    const QString complete = QStringLiteral("complete");
    const QUuid id = session->id;
    QCoro::Task<MotionWebApi::Result<void>> completing = api.act(id, complete);
    const MotionWebApi::Result<void> completed = co_await std::move(completing);
    if (!completed)
        co_return std::unexpected(completed.error());
    report(MotionUploadStage::processing());
    QCoro::Task<MotionWebApi::Result<MotionWebApi::Media>> processing =
        api.waitFor(id, MotionWebApi::Wait::processing, processingMinutes);
    const MotionWebApi::Result<MotionWebApi::Media> processed = co_await std::move(processing);
    if (!processed)
        co_return std::unexpected(processed.error());

    report(MotionUploadStage::analyzing());
    const QString analyze = QStringLiteral("analyze");
    QCoro::Task<MotionWebApi::Result<void>> asking = api.act(id, analyze);
    const MotionWebApi::Result<void> asked = co_await std::move(asking);
    if (!asked)
        co_return std::unexpected(asked.error());
    QCoro::Task<MotionWebApi::Result<MotionWebApi::Media>> analysing =
        api.waitFor(id, MotionWebApi::Wait::analysis, analysisMinutes);
    const MotionWebApi::Result<MotionWebApi::Media> analysed = co_await std::move(analysing);
    if (!analysed)
        co_return std::unexpected(analysed.error());
    co_return MotionUploadResult{id, posterPath(analysed->version, id)};
}
