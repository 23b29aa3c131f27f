// Opening the trim sheet on a 1080p, 120-second recording: the time until its ten filmstrip
// frames are ready (made by ffmpeg, each its own program run), and the longest stall of the GUI
// thread meanwhile. The clip is made with ffmpeg first.
//
//   QT_QPA_PLATFORM=offscreen bench_recording_filmstrip

#include "BenchmarkReport.h"
#include "Clock.h"
#include "EventLoopStall.h"
#include "FfmpegMediaTools.h"
#include "TrimSheetModel.h"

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
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        return {};
    const QString file = dir.filePath(QStringLiteral("recording-1080p.mov"));
    QProcess maker;
    maker.start(ffmpeg, {"-nostdin", "-v", "error", "-f", "lavfi", "-i", "testsrc2=duration=120:size=1920x1080:rate=30",
                         "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", file});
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
        std::printf("the clip could not be made (ffmpeg with libx264 is needed)\n");
        return 1;
    }

    TrimSheetPorts ports;
    ports.clock = Clock::system();
    ports.media = std::make_shared<FfmpegMediaTools>(ports.clock);
    ports.removeFile = [](const QString &) {}; // the temporary folder goes by itself
    FinishedRecording recording;
    recording.url = QUrl::fromLocalFile(clip);
    TrimSheetModel sheet(ports, recording);

    EventLoopStall stall;
    QElapsedTimer wall;
    qint64 framesMs = -1;
    QObject::connect(sheet.playhead(), &TrimPlayhead::framesChanged, [&] {
        framesMs = wall.elapsed();
        app.quit();
    });
    QTimer::singleShot(20000, &app, &QGuiApplication::quit);
    stall.start();
    wall.start();
    sheet.appear();
    app.exec();
    stall.stop();
    const qint64 longestStallMs = stall.longestMs();
    const int frames = int(sheet.playhead()->frames().size());

    const bool framesMet = framesMs >= 0 && framesMs <= 2000 && frames == TrimSheetModel::filmstripFrames;
    BenchmarkReport::result(QStringLiteral("bench_recording_filmstrip frames"),
                            framesMs < 0 ? QStringLiteral("no frames within 20 s")
                                         : BenchmarkReport::ms(double(framesMs)) + QStringLiteral(" for %1 frames").arg(frames),
                            QStringLiteral("10 frames ≤ 2 s"), framesMet);
    BenchmarkReport::result(QStringLiteral("bench_recording_filmstrip GUI stall"),
                            QStringLiteral("longest %1 ms").arg(longestStallMs), QStringLiteral("≤ 16 ms"),
                            longestStallMs <= 16);
    return framesMet && longestStallMs <= 16 ? 0 : 1;
}
