#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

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

    // The real ones, on the system clock.
    static TrimSheetPorts system();
};
