#include "TrimSheetPorts.h"

#include "Clock.h"
#include "DetachedProgramLauncher.h"
#include "FfmpegMediaTools.h"
#include "FileManagerReveal.h"
#include "MediaPlayerPort.h"
#include "NotificationCenter.h"
#include "ScreenRecorder.h"
#include "ServiceEndpoints.h"

#include <QFile>
#include <QStandardPaths>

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
    return ports;
}
