// Region capture start-up: freezing two 3840 × 2160 screens and showing one overlay panel per
// screen, until every panel has drawn its first frame, on the software OpenGL of a virtual X
// server of its own (Xvfb). The capture manager readies its panels first, as the application
// does after it starts (each draws its first frame out of sight, and the freezer readies what
// the screens are read into; the shortcut comes after that). Target: under 150 ms to the first overlay frame.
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
#include <atomic>
#include <cstdio>
#include <map>
#include <memory>

namespace {

struct Round
{
    qint64 frozenMs = 0;
    qint64 firstFrameMs = 0;
    qint64 allFramesMs = 0;
    // Where the time to the first frame goes, for the panel that draws first: the panels
    // handed their pictures and shown (GUI thread), its scene synchronized (on OpenGL the
    // picture written into the texture the panel keeps), rendered (recorded), and its frame
    // executed and swapped (the drawing and the swap).
    qint64 shownMs = 0;
    qint64 syncStartMs = 0;
    qint64 syncEndMs = 0;
    qint64 renderEndMs = 0;
};

// Times of one panel's first frame, noted on whichever thread renders it.
struct FrameMarks
{
    std::atomic<qint64> syncStart{-1};
    std::atomic<qint64> syncEnd{-1};
    std::atomic<qint64> renderEnd{-1};
};

void noteOnce(std::atomic<qint64> &mark, const QElapsedTimer &timer)
{
    qint64 unset = -1;
    mark.compare_exchange_strong(unset, timer.elapsed());
}

std::optional<Round> measure(CaptureManager &manager, DisplayFreezer &freezer)
{
    Round round;
    QElapsedTimer timer;
    timer.start();
    const auto frozen = freezer.freeze();
    if (!frozen)
        return std::nullopt;
    round.frozenMs = timer.elapsed();
    // The panels are kept from one capture to the next: their marks are set up before they show.
    QObject frames;
    std::map<QWindow *, std::unique_ptr<FrameMarks>> marks;
    QWindow *firstDrawn = nullptr;
    int drawn = 0;
    const auto watch = [&](QQuickWindow *panel) {
        FrameMarks *m = marks.emplace(panel, std::make_unique<FrameMarks>()).first->second.get();
        QObject::connect(panel, &QQuickWindow::beforeSynchronizing, &frames, [m, &timer] { noteOnce(m->syncStart, timer); },
                         Qt::DirectConnection);
        QObject::connect(panel, &QQuickWindow::afterSynchronizing, &frames, [m, &timer] { noteOnce(m->syncEnd, timer); },
                         Qt::DirectConnection);
        QObject::connect(panel, &QQuickWindow::afterRendering, &frames, [m, &timer] { noteOnce(m->renderEnd, timer); },
                         Qt::DirectConnection);
        QObject::connect(panel, &QQuickWindow::frameSwapped, &frames, [&, panel] {
            if (drawn++ == 0) {
                round.firstFrameMs = timer.elapsed();
                firstDrawn = panel;
            }
        }, Qt::SingleShotConnection);
    };
    for (QWindow *window : QGuiApplication::allWindows()) {
        if (auto *panel = qobject_cast<CaptureOverlayPanel *>(window))
            watch(panel);
    }
    manager.showOverlays(*frozen);
    round.shownMs = timer.elapsed();
    const QList<QWindow *> panels = manager.overlayWindows();
    if (panels.size() != frozen->size())
        return std::nullopt;
    for (QWindow *panel : panels) {
        if (!marks.contains(panel))
            watch(static_cast<QQuickWindow *>(panel));
    }
    const bool done = QTest::qWaitFor([&] { return drawn == panels.size(); }, 10000);
    round.allFramesMs = timer.elapsed();
    manager.closeOverlays();
    if (!done)
        return std::nullopt;
    const FrameMarks &first = *marks.at(firstDrawn);
    round.syncStartMs = first.syncStart;
    round.syncEndMs = first.syncEnd;
    round.renderEndMs = first.renderEnd;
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
    // The application's freezer is readied with its panels; this one stands in for it.
    DisplayFreezer freezer;
    freezer.prepare();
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
        const std::optional<Round> round = measure(manager, freezer);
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
    for (const Round &r : results) {
        std::printf("  round: frozen %lld, shown %lld, sync %lld-%lld, rendered %lld, swapped %lld, all %lld ms\n",
                    r.frozenMs, r.shownMs, r.syncStartMs, r.syncEndMs, r.renderEndMs, r.firstFrameMs, r.allFramesMs);
    }
    const QString phases = QStringLiteral("freeze %1, panels shown %2, to sync %3, sync %4, render %5, "
                                          "execute and swap %6 ms")
                               .arg(median(&Round::frozenMs))
                               .arg(median(&Round::shownMs) - median(&Round::frozenMs))
                               .arg(median(&Round::syncStartMs) - median(&Round::shownMs))
                               .arg(median(&Round::syncEndMs) - median(&Round::syncStartMs))
                               .arg(median(&Round::renderEndMs) - median(&Round::syncEndMs))
                               .arg(median(&Round::firstFrameMs) - median(&Round::renderEndMs));
    std::printf("median phases: %s\n", qPrintable(phases));
    BenchmarkReport::figure(QStringLiteral("bench_capture_freeze first overlay frame, by phase (medians)"), phases);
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
