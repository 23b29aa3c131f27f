#include "TrimSheetPorts.h"

#include "BackendClient.h"
#include "BackendConnection.h"
#include "Clock.h"
#include "CollectionService.h"
#include "DetachedProgramLauncher.h"
#include "FfmpegMediaTools.h"
#include "FileManagerReveal.h"
#include "MediaPlayerPort.h"
#include "MotionUploadEnvironment.h"
#include "NotificationCenter.h"
#include "RecordingFolder.h"
#include "ScreenRecorder.h"
#include "ServiceEndpoints.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

QCoro::Task<std::optional<QList<Collection>>> TrimSheetPorts::sharedCollections()
{
    QCoro::Task<CollectionService::Result<QList<Collection>>> fetching =
        CollectionService::shared().fetchAllCollections();
    const CollectionService::Result<QList<Collection>> fetched = co_await std::move(fetching);
    if (!fetched)
        co_return std::nullopt;
    QList<Collection> collections = *fetched;
    co_return collections;
}

QCoro::Task<bool> TrimSheetPorts::addToSharedCollections(QUuid sample, QList<QUuid> collections)
{
    QCoro::Task<CollectionService::Result<void>> adding =
        CollectionService::shared().addSampleToCollections(sample, collections);
    const CollectionService::Result<void> added = co_await std::move(adding);
    co_return added.has_value();
}

TrimSheetPorts TrimSheetPorts::system()
{
    TrimSheetPorts ports;
    ports.clock = Clock::system();
    ports.media = std::make_shared<FfmpegMediaTools>(ports.clock);
    ports.player = std::make_shared<MediaPlayerPort>();
    ports.removeFile = [](const QString &path) { QFile::remove(path); };
    ports.videosFolder = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation) + QStringLiteral("/Vorla");
    ports.webHost = ServiceEndpoints::current().webHost;
    ports.notifications = NotificationCenter::defaultCenter();
    ports.revealFile = [](const QString &path) {
        static DetachedProgramLauncher launcher;
        FileManagerReveal::reveal(path, &launcher);
    };
    ports.recordAnother = [] { ScreenRecorder::shared().open(QStringLiteral("record_another")); };
    ports.upload = [](QString path, MotionUploadDetails details, MotionUploadService::Progress progress,
                      double duration, double cover) {
        return MotionUploadService::upload(std::move(path), std::move(details), std::move(progress), duration, cover,
                                           MotionUploadEnvironment::standard(backendClient().auth()));
    };
    ports.fetchCollections = [] { return sharedCollections(); };
    ports.addToCollections = [](QUuid sample, QList<QUuid> collections) {
        return addToSharedCollections(sample, std::move(collections));
    };
    // The clip an upload sends is a recording too: it is made in the user's own folder.
    RecordingFolder::prepare(); // an export into a folder that is not there fails and says so
    ports.temporaryFolder = RecordingFolder::path();
    ports.jobOwner = QCoreApplication::instance();
    return ports;
}
