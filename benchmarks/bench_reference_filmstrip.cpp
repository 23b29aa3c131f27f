// Loading a 1080p, 30-second clip on a reference page: the time until all eight filmstrip
// frames have arrived, and the longest stall of the GUI thread meanwhile (frames are decoded and
// scaled on a worker thread). The clip is made with GStreamer first.
//
//   QT_QPA_PLATFORM=offscreen bench_reference_filmstrip

#include "BenchmarkReport.h"
#include "EventLoopStall.h"
#include "ReferencePlayback.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

QString makeClip(const QTemporaryDir &dir)
{
    const QString gst = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
    if (gst.isEmpty())
        return {};
    const QString file = dir.filePath(QStringLiteral("clip-1080p.mp4"));
    QProcess maker;
    maker.start(gst, {"-q", "-e", "videotestsrc", "pattern=ball", "num-buffers=900", "!",
                      "video/x-raw,width=1920,height=1080,framerate=30/1", "!", "x264enc", "speed-preset=ultrafast",
                      "key-int-max=30", "!", "mp4mux", "!", "filesink", "location=" + file});
    if (!maker.waitForFinished(600000) || maker.exitCode() != 0)
        return {};
    return file;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QString clip = makeClip(dir);
    if (clip.isEmpty()) {
        std::printf("the clip could not be made (gst-launch-1.0 with x264enc is needed)\n");
        return 1;
    }

    ReferencePlayback playback;
    EventLoopStall stall;
    QElapsedTimer wall;
    qint64 allFramesMs = -1;
    QObject::connect(&playback, &ReferencePlayback::framesChanged, [&] {
        const bool all = std::all_of(playback.frames().cbegin(), playback.frames().cend(),
                                     [](const QImage &frame) { return !frame.isNull(); });
        if (all && allFramesMs < 0) {
            allFramesMs = wall.elapsed();
            app.quit();
        }
    });
    QTimer::singleShot(20000, &app, &QGuiApplication::quit);
    stall.start();
    wall.start();
    playback.load(QUrl::fromLocalFile(clip));
    const qint64 loadCallMs = wall.elapsed();
    app.exec();
    stall.stop();
    playback.unload();
    const qint64 longestStallMs = stall.longestMs();

    // The part of the longest stall that is the load call itself (the platform player prepares
    // the clip before it returns).
    BenchmarkReport::figure(QStringLiteral("bench_reference_filmstrip load call"),
                            BenchmarkReport::ms(double(loadCallMs)));
    const bool framesMet = allFramesMs >= 0 && allFramesMs <= 3000;
    BenchmarkReport::result(QStringLiteral("bench_reference_filmstrip frames"),
                            allFramesMs < 0 ? QStringLiteral("not all 8 frames within 20 s")
                                            : BenchmarkReport::ms(double(allFramesMs)) + QStringLiteral(" for 8 frames"),
                            QStringLiteral("≤ 3 s"), framesMet);
    BenchmarkReport::result(QStringLiteral("bench_reference_filmstrip GUI stall"),
                            QStringLiteral("longest %1 ms").arg(longestStallMs), QStringLiteral("≤ 16 ms"),
                            longestStallMs <= 16);
    return framesMet && longestStallMs <= 16 ? 0 : 1;
}
