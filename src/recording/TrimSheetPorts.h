#pragma once

#include "Collection.h"
#include "MotionUploadService.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class Clock;
class MediaTools;
class NotificationCenter;
class PlayerPort;

// What the trim sheet works with. The application's sheets use the real ones; tests hand in
// doubles, a manual clock and folders of their own.
struct TrimSheetPorts
{
    Clock *clock = nullptr;
    std::shared_ptr<MediaTools> media;
    std::shared_ptr<PlayerPort> player;
    // Removes a file; a failure is ignored.
    std::function<void(const QString &path)> removeFile;
    // Where Save to Videos writes: the user's Videos folder + "/Vorla".
    QString videosFolder;
    // The service's web host, for the public link of an upload.
    QUrl webHost;
    NotificationCenter *notifications = nullptr;
    // Shows a saved file in the desktop's file manager.
    std::function<void(const QString &path)> revealFile;
    // Opens the recording bar for the next recording.
    std::function<void()> recordAnother;

    // The upload: the clip at a path, its details, the stage reports, its length and cover
    // time in seconds (MotionUploadService::upload with the signed-in session).
    std::function<QCoro::Task<MotionUploadService::Result>(QString path, MotionUploadDetails details,
                                                           MotionUploadService::Progress progress, double duration,
                                                           double cover)>
        upload;
    // The signed-in user's collections; none when they could not be read.
    std::function<QCoro::Task<std::optional<QList<Collection>>>()> fetchCollections;
    // Adds a design to collections; false when that failed.
    std::function<QCoro::Task<bool>(QUuid sample, QList<QUuid> collections)> addToCollections;
    // Where upload clips are written for the run.
    QString temporaryFolder;
    // Owns upload runs, which outlive the sheet that started them.
    QPointer<QObject> jobOwner;

    // The real ones, on the system clock.
    static TrimSheetPorts system();
    // The shared collection service's answers.
    static QCoro::Task<std::optional<QList<Collection>>> sharedCollections();
    static QCoro::Task<bool> addToSharedCollections(QUuid sample, QList<QUuid> collections);
};
