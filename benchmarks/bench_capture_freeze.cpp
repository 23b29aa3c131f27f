// Region capture start-up: freezing two 3840 × 2160 screens and showing one overlay panel per
// screen, until every panel has drawn its first frame, on the software OpenGL of a virtual X
// server of its own (Xvfb). The capture manager readies its panels first, as the application
// does after it starts (each draws its first frame out of sight; the shortcut comes after
// that). Target: under 150 ms to the first overlay frame.
#include "BenchmarkReport.h"
#include "CaptureManager.h"
#include "CaptureOverlayPanel.h"
#include "DisplayFreezer.h"
#include "ManualClock.h"
#include "NotificationCenter.h"
#include "UserDefaults.h"
#include "XvfbServer.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

struct Round
{
    qint64 frozenMs = 0;
    qint64 firstFrameMs = 0;
    qint64 allFramesMs = 0;
};

std::optional<Round> measure(CaptureManager &manager)
{
    Round round;
    QElapsedTimer timer;
    timer.start();
    DisplayFreezer freezer;
    const auto frozen = freezer.freeze();
    if (!frozen)
        return std::nullopt;
    round.frozenMs = timer.elapsed();
    manager.showOverlays(*frozen);
    const QList<QWindow *> panels = manager.overlayWindows();
    if (panels.size() != frozen->size())
        return std::nullopt;
    QObject frames;
    int drawn = 0;
    for (QWindow *panel : panels) {
        QObject::connect(static_cast<QQuickWindow *>(panel), &QQuickWindow::frameSwapped, &frames, [&] {
            if (drawn++ == 0)
                round.firstFrameMs = timer.elapsed();
        }, Qt::SingleShotConnection);
    }
    const bool done = QTest::qWaitFor([&] { return drawn == panels.size(); }, 10000);
    round.allFramesMs = timer.elapsed();
    manager.closeOverlays();
    if (!done)
        return std::nullopt;
    return round;
}

} // namespace

int main(int argc, char *argv[])
{
    XvfbServer xvfb({QSize(3840, 2160), QSize(3840, 2160)});
    if (!xvfb.start()) {
        std::fprintf(stderr, "No X server: %s\n", qPrintable(xvfb.failure()));
        return 1;
    }
    xvfb.useForApplication();
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    ManualClock clock;
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.ini")));
    NotificationCenter notifications;
    CaptureManager manager(clock, defaults, notifications);
    QElapsedTimer preparation;
    preparation.start();
    manager.prepareOverlays();
    const bool prepared = QTest::qWaitFor([] {
        const QList<QWindow *> windows = QGuiApplication::allWindows();
        return std::none_of(windows.cbegin(), windows.cend(), [](QWindow *window) {
            auto *panel = qobject_cast<CaptureOverlayPanel *>(window);
            return panel && panel->isPreparing();
        });
    }, 20000);
    const qint64 preparationMs = preparation.elapsed();
    std::printf("panels readied (first frames drawn out of sight) in %lld ms%s\n", preparationMs,
                prepared ? "" : " (not all)");
    BenchmarkReport::figure(QStringLiteral("bench_capture_freeze panels readied ahead of the first capture"),
                            QStringLiteral("%1 ms%2").arg(preparationMs).arg(prepared ? QString() : QStringLiteral(" (not all)")));

    const int rounds = 10;
    QList<Round> results;
    for (int i = 0; i < rounds; ++i) {
        const std::optional<Round> round = measure(manager);
        if (!round) {
            std::fprintf(stderr, "Round %d failed\n", i + 1);
            return 1;
        }
        results.append(*round);
        QTest::qWait(50);
    }
    auto median = [&results](qint64 Round::*field) {
        QList<qint64> values;
        for (const Round &r : results)
            values.append(r.*field);
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    std::printf("screens: %lld (each 3840 x 2160), rounds: %d\n", qlonglong(QGuiApplication::screens().size()),
                rounds);
    std::printf("first round: frozen %lld ms, first overlay frame %lld ms, all frames %lld ms\n",
                results.first().frozenMs, results.first().firstFrameMs, results.first().allFramesMs);
    std::printf("median: frozen %lld ms, first overlay frame %lld ms (target < 150 ms), all frames %lld ms\n",
                median(&Round::frozenMs), median(&Round::firstFrameMs), median(&Round::allFramesMs));
    const qint64 firstFrame = median(&Round::firstFrameMs);
    BenchmarkReport::result(QStringLiteral("bench_capture_freeze first overlay frame"),
                            QStringLiteral("median %1 ms of %2 (first round %3 ms); screens frozen in %4 ms; all frames %5 ms")
                                .arg(firstFrame)
                                .arg(rounds)
                                .arg(results.first().firstFrameMs)
                                .arg(median(&Round::frozenMs))
                                .arg(median(&Round::allFramesMs)),
                            QStringLiteral("<= 150 ms after the shortcut"), firstFrame <= 150);
    return 0;
}
