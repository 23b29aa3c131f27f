#include "MotionUploadJob.h"

#include "Analytics.h"
#include "LibraryNotifications.h"
#include "MediaTools.h"
#include "NotificationCenter.h"
#include "RecordingFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <cmath>

namespace {

const QString uploadVia = QStringLiteral("macos_recording");

} // namespace

MotionUploadJob::MotionUploadJob(TrimSheetPorts ports, Request request)
    : QObject(ports.jobOwner)
    , m_ports(std::move(ports))
    , m_request(std::move(request))
{
}

QString MotionUploadJob::temporaryClipPath(const QString &folder, const QUuid &id)
{
    return QDir(folder).filePath(QStringLiteral("vorla-upload-") + id.toString(QUuid::WithoutBraces).toUpper()
                                 + QStringLiteral(".mov"));
}

QPointer<MotionUploadJob> MotionUploadJob::create(TrimSheetPorts ports, Request request)
{
    return new MotionUploadJob(std::move(ports), std::move(request));
}

void MotionUploadJob::start()
{
    if (m_started)
        return;
    m_started = true;
    Request request = m_request;
    m_request.recording.reset(); // the run holds the recording while it reads it
    run(this, m_ports, std::move(request));
}

QCoro::Task<> MotionUploadJob::run(QPointer<MotionUploadJob> job, TrimSheetPorts ports, Request request)
{
    const auto ended = qScopeGuard([job] {
        if (job)
            job->deleteLater();
    });
    const QString clip = temporaryClipPath(ports.temporaryFolder, QUuid::createUuid());
    // The clip goes however the run ends, a partial one from a failed export too.
    const auto removeClip = qScopeGuard([ports, clip] {
        if (QFileInfo::exists(clip))
            ports.removeFile(clip);
    });

    QCoro::Task<bool> exporting = ports.media->exportRange(request.recording->path(), request.start, request.end, clip);
    const bool exported = co_await std::move(exporting);
    request.recording.reset(); // the recording may go now
    if (!exported) {
        if (job)
            Q_EMIT job->exportFailed(exportFailedMessage());
        co_return;
    }
    // Readable by the user alone, like the recording it was cut from.
    QFile::setPermissions(clip, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const double seconds = double(request.end - request.start) / MediaTools::timescale;
    Analytics::track(AnalyticsEvent::motionUploadStarted,
                     {{QStringLiteral("via"), uploadVia},
                      {QStringLiteral("mode"), request.mode},
                      {QStringLiteral("seconds"), std::round(seconds * 10) / 10},
                      {QStringLiteral("platform"), request.details.platform},
                      {QStringLiteral("work_type"), request.details.workType},
                      {QStringLiteral("is_public"), request.details.isPublic},
                      {QStringLiteral("collections_count"), int(request.collections.size())},
                      {QStringLiteral("has_source"), !request.details.source.isEmpty()}});
    if (job)
        Q_EMIT job->exported();

    auto stage = std::make_shared<MotionUploadStage>(request.stage);
    const MotionUploadService::Progress progress = [job, stage](MotionUploadStage reported) {
        *stage = reported;
        if (job)
            Q_EMIT job->stageChanged(reported);
    };
    QCoro::Task<MotionUploadService::Result> uploading =
        ports.upload(clip, request.details, progress, seconds, request.cover);
    const MotionUploadService::Result uploaded = co_await std::move(uploading);
    if (!uploaded) {
        const MotionUploadError &error = uploaded.error();
        const QString code = error.kind == MotionUploadError::Kind::failure ? error.failure.code.value_or(QString())
                                                                             : QString();
        Analytics::track(AnalyticsEvent::motionUploadFailed, {{QStringLiteral("stage"), stage->name()},
                                                              {QStringLiteral("via"), uploadVia},
                                                              {QStringLiteral("message"), error.message()},
                                                              {QStringLiteral("code"), code}});
        if (job)
            Q_EMIT job->failed(error.message());
        co_return;
    }
    if (QFileInfo::exists(clip))
        ports.removeFile(clip);
    QCoro::Task<> finishing = finish(job, ports, request, *uploaded);
    co_await std::move(finishing);
}

QCoro::Task<> MotionUploadJob::finish(QPointer<MotionUploadJob> job, TrimSheetPorts ports, Request request,
                                      MotionUploadResult result)
{
    if (!request.collections.isEmpty()) {
        QCoro::Task<bool> adding = ports.addToCollections(result.id, request.collections);
        const bool added = co_await std::move(adding);
        Q_UNUSED(added) // the design exists either way; a failed membership is not shown
        if (ports.notifications)
            ports.notifications->post(LibraryNotifications::libraryCollectionsDidChange);
    }
    if (ports.notifications)
        ports.notifications->post(LibraryNotifications::cloudLibraryDidRefresh);
    Analytics::track(AnalyticsEvent::uploadFlowSaved, {{QStringLiteral("destination"), QStringLiteral("inspiration")},
                                                       {QStringLiteral("saved_count"), 1},
                                                       {QStringLiteral("skipped_count"), 0},
                                                       {QStringLiteral("failed_count"), 0},
                                                       {QStringLiteral("image_count"), 1},
                                                       {QStringLiteral("media"), QStringLiteral("motion")},
                                                       {QStringLiteral("via"), uploadVia}});
    Analytics::track(AnalyticsEvent::sampleUploaded, {{QStringLiteral("count"), 1},
                                                      {QStringLiteral("via"), uploadVia},
                                                      {QStringLiteral("media"), QStringLiteral("motion")}});
    if (job)
        Q_EMIT job->succeeded(result);
}
