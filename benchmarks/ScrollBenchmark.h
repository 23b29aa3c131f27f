#pragma once

// Pieces shared by the scrolling benchmarks: screenshot-sized pictures, a fake backend that
// answers from a thread of its own (as a remote one would), finding an item by name, and the
// frame loop that scrolls a Flickable at a fixed speed in real time.

#include "BenchmarkReport.h"
#include "FakeBackend.h"
#include "FrameIncubationController.h"
#include "FramePacer.h"
#include "FrameTrace.h"
#include "PngBytes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace ScrollBenchmark {

inline constexpr qint64 frameNs = 1'000'000'000 / 60;
inline constexpr double frameBudgetMs = 16;

// Screenshot-sized PNGs in a few colours.
inline QList<QByteArray> screenshots()
{
    QList<QByteArray> out;
    for (int hue = 0; hue < 360; hue += 45) {
        QImage image(1280, 800, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(hue, 90, 235));
        QPainter p(&image);
        p.fillRect(0, 0, 1280, 72, QColor::fromHsv(hue, 160, 90));
        p.fillRect(120, 180, 1040, 420, Qt::white);
        p.end();
        out.append(TestImages::png(image));
    }
    return out;
}

// A FakeBackend made, answering and deleted on a thread of its own.
struct ThreadedFakeBackend
{
    using Handler = std::function<std::optional<ScriptedResponse>(const RecordedRequest &)>;

    explicit ThreadedFakeBackend(Handler handler)
    {
        auto *context = new QObject;
        context->moveToThread(&thread);
        QObject::connect(&thread, &QThread::finished, context, &QObject::deleteLater);
        thread.start();
        QMetaObject::invokeMethod(
            context,
            [this, handler] {
                fake = new FakeBackend;
                fake->setHandler(handler);
            },
            Qt::BlockingQueuedConnection);
    }

    ~ThreadedFakeBackend()
    {
        QMetaObject::invokeMethod(fake, [this] { delete fake; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }

    QThread thread;
    FakeBackend *fake = nullptr;
};

// Handles events for `ms` milliseconds.
inline void processFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

inline QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// Gives `engine` the incubation controller the app's engine has, and has it make what QML
// makes asynchronously between `window`'s frames, as the app does for its windows. Call before
// making what the window shows.
inline void incubateAsTheApp(QQmlEngine &engine, QQuickWindow &window)
{
    FrameIncubationController::attach(engine, &window);
}

// Makes `component` with `properties` as the content of `window` (incubating as the app does),
// shows the window and draws it once; null (with the errors printed) when it cannot be made.
inline std::unique_ptr<QObject> showIn(QQuickWindow &window, QQmlComponent &component, const QVariantMap &properties)
{
    incubateAsTheApp(*component.engine(), window);
    std::unique_ptr<QObject> root(component.createWithInitialProperties(properties));
    auto *item = qobject_cast<QQuickItem *>(root.get());
    if (!item) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return nullptr;
    }
    item->setParentItem(window.contentItem());
    window.show();
    window.grabWindow();
    return root;
}

struct Frames
{
    std::vector<double> ms; // per frame: the move, the render and the events handled until the next
    // Per frame, the part of `ms` the GUI thread spent on the CPU (the rest it waited for a core
    // or a lock).
    std::vector<double> cpuMs;
    double longestMs = 0;
    double longestRenderMs = 0;
    qsizetype longestAt = 0;
    double scrolled = 0;

    qsizetype over() const
    {
        return std::count_if(ms.begin(), ms.end(), [](double frame) { return frame > frameBudgetMs; });
    }
    // The frame at `fraction` of the sorted frames (0.5: the median, 0.99: p99).
    double quantile(double fraction) const
    {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        if (sorted.empty())
            return 0;
        return sorted[std::min(sorted.size() - 1, size_t(double(sorted.size()) * fraction))];
    }
    // "median …, p99 …, longest …; N of M frames over 16 ms (K of them over 16 ms on the CPU)"
    QString figure() const
    {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        if (sorted.empty())
            sorted.push_back(0);
        const QString figure = QStringLiteral("median %1, p99 %2, longest %3; %4 of %5 frames over 16 ms")
                                   .arg(BenchmarkReport::ms(sorted[sorted.size() / 2]),
                                        BenchmarkReport::ms(sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)]),
                                        BenchmarkReport::ms(longestMs))
                                   .arg(over())
                                   .arg(ms.size());
        return figure + BenchmarkReport::overOnTheCpu(over(), cpuMs);
    }
    // "frame median …, p99 …, longest … (move and render …, events …); N frames over 16 ms (target: none: met)"
    void print() const
    {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        if (sorted.empty())
            sorted.push_back(0);
        std::printf("frame median %.2f ms, p99 %.2f ms, longest %.2f ms (frame %lld; move and render %.2f ms, "
                    "events %.2f ms); %lld frames over %.0f ms (target: none: %s)\n",
                    sorted[sorted.size() / 2], sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)],
                    longestMs, static_cast<long long>(longestAt), longestRenderMs, longestMs - longestRenderMs,
                    static_cast<long long>(over()), frameBudgetMs, over() == 0 ? "met" : "MISSED");
    }
};

// How each frame of `scroll` is drawn. Window (what every benchmark uses): the window's own
// update alone draws it, once, as a shown window does; the frame's render is counted from the
// move to the end of that draw. Grab, to compare with earlier figures: grabWindow() right after
// the move, which also copies the window into fresh memory; the shown window's own update, which
// the move asked for, then draws it a second time a few ms later within the same frame.
enum class Render { Grab, Window };

// Where a scroll ends, asked again each frame: a page whose rows grow as they are made below
// the view ends further down than it did when the scroll began.
struct ScrollEnd
{
    // The end as it stands now (content y).
    std::function<double()> at;
    // Whether what the page makes is still on its way (the scroll stays at the end meanwhile,
    // as the end may move once it is made); none: nothing is.
    std::function<bool()> pending = {};
};

// The end of `flickable`'s content as it stands each frame (its content height, less its
// own), and the page still being made while `engine` has objects incubating.
inline ScrollEnd contentEnd(QQuickItem *flickable, QQmlEngine *engine = nullptr)
{
    ScrollEnd end;
    end.at = [flickable] {
        return flickable->property("contentHeight").toDouble() + flickable->property("originY").toDouble()
               - flickable->height();
    };
    if (engine)
        end.pending = [engine] {
            return engine->incubationController() && engine->incubationController()->incubatingObjectCount() > 0;
        };
    return end;
}

// Scrolls `flickable` in `window` from the top to `end` at `speed` px/s, 60 frames a second in
// real time, for `seconds` at the most. Each frame puts the content where the speed puts it
// now (however long the last frame took), renders, and handles whatever arrives until the
// next frame is due, counted to this frame. `afterFrame` runs after each frame, outside its time.
// The scroll stops on the first frame at the end (as it stands then) with nothing pending.
inline Frames scroll(QQuickWindow &window, QQuickItem *flickable, const ScrollEnd &end, double speed,
                     double seconds, const std::function<void()> &afterFrame = {}, Render render = Render::Window)
{
    // The window draws on its own here, paced as the app paces its windows.
    const FramePacer *pacer = render == Render::Window ? FramePacer::attach(&window) : nullptr;
    Frames frames;
    FrameTrace trace("scroll");
    int drawn = 0;
    const QMetaObject::Connection counting = QObject::connect(
        &window, &QQuickWindow::afterRendering, &window, [&drawn] { ++drawn; }, Qt::DirectConnection);
    QElapsedTimer clock;
    clock.start();
    qint64 frameStart = 0;
    while (frameStart < qint64(seconds * 1e9)) {
        const double y = std::min(end.at(), speed * double(frameStart) / 1e9);
        trace.begin();
        QElapsedTimer work;
        work.start();
        qint64 cpuStart = FrameTrace::threadCpuNs();
        const int drawnBefore = drawn;
        flickable->setProperty("contentY", y);
        trace.mark("the move");
        QCoreApplication::processEvents();
        trace.mark("the events before the render");
        if (render == Render::Grab)
            window.grabWindow();
        trace.mark("the render");
        qint64 renderNs = work.nsecsElapsed();
        qint64 cpuNs = FrameTrace::threadCpuNs() - cpuStart;
        bool rendered = render == Render::Grab || drawn != drawnBefore;
        qint64 busy = renderNs;
        const qint64 nextFrame = frameStart + frameNs;
        while (clock.nsecsElapsed() < nextFrame) {
            work.restart();
            cpuStart = FrameTrace::threadCpuNs();
            QCoreApplication::processEvents();
            cpuNs += FrameTrace::threadCpuNs() - cpuStart;
            const qint64 spent = work.nsecsElapsed();
            busy += spent;
            if (!rendered) {
                renderNs += spent;
                rendered = drawn != drawnBefore;
            }
            if (spent < 50'000)
                QThread::usleep(300);
        }
        frames.ms.push_back(double(busy) / 1e6);
        frames.cpuMs.push_back(double(cpuNs) / 1e6);
        trace.end(double(busy) / 1e6);
        if (double(busy) / 1e6 > frames.longestMs) {
            frames.longestMs = double(busy) / 1e6;
            frames.longestRenderMs = double(renderNs) / 1e6;
            frames.longestAt = qsizetype(frames.ms.size()) - 1;
        }
        frames.scrolled = y;
        if (afterFrame)
            afterFrame();
        frameStart = std::max(nextFrame, clock.nsecsElapsed() - frameNs / 2);
        // A draw held for the next refresh has yet to lay out what the last frame made.
        if (y >= end.at() && !(end.pending && end.pending()) && !(pacer && pacer->holding()))
            break;
    }
    QObject::disconnect(counting);
    return frames;
}

// The same to a fixed `end` (content y).
inline Frames scroll(QQuickWindow &window, QQuickItem *flickable, double end, double speed, double seconds,
                     const std::function<void()> &afterFrame = {}, Render render = Render::Window)
{
    return scroll(window, flickable, ScrollEnd{[end] { return end; }}, speed, seconds, afterFrame, render);
}

// The renderer's floor for a grid of tiles: the same cells (`tileCount` of them, the grid's
// cellWidth, cellHeight and leftMargin rounded to whole pixels, in a view of the grid's size
// and a window of the same size as the grid's), each a plain Image of `tile`'s size and no
// text, scrolled by whole pixels from the top to the end as the grid was.
inline Frames floorFrames(QQmlEngine &engine, QQuickItem *grid, QSize windowSize, QSizeF tile, int tileCount,
                          double speed, double seconds)
{
    QTemporaryDir pictures;
    QStringList files;
    for (int hue = 0; hue < 360; hue += 45) {
        QImage picture(tile.toSize(), QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(hue, 90, 235));
        files.append(pictures.filePath(QStringLiteral("%1.png").arg(hue)));
        picture.save(files.last());
    }
    QQmlComponent component(&engine);
    component.setData("import QtQuick\n"
                      "GridView { clip: true; reuseItems: true; pixelAligned: true\n"
                      "  property size tile; property var pictures\n"
                      "  delegate: Image { required property int index; width: tile.width; height: tile.height\n"
                      "    source: pictures[index % pictures.length] } }\n",
                      QUrl(QStringLiteral("qrc:/bench/Floor.qml")));
    QVariantList urls;
    for (const QString &file : files)
        urls.append(QUrl::fromLocalFile(file).toString());
    QQuickWindow window;
    window.resize(windowSize);
    const std::unique_ptr<QObject> root = showIn(
        window, component,
        {{"model", tileCount}, {"width", grid->width()}, {"height", grid->height()},
         {"cellWidth", qRound(grid->property("cellWidth").toDouble())},
         {"cellHeight", qRound(grid->property("cellHeight").toDouble())},
         {"leftMargin", qRound(grid->property("leftMargin").toDouble())}, {"tile", tile},
         {"pictures", urls}});
    auto *floor = qobject_cast<QQuickItem *>(root.get());
    if (!floor)
        return {};
    processFor(300);
    const double end = floor->property("contentHeight").toDouble() + floor->property("originY").toDouble()
                       - floor->height();
    return scroll(window, floor, end, speed, seconds);
}

// "…; 1.52× / 1.31× the floor (median / p99)"
inline QString withFloor(const Frames &frames, const Frames &floor)
{
    return frames.figure()
           + QStringLiteral("; %1× / %2× the floor (median / p99)")
                 .arg(frames.quantile(0.5) / std::max(0.001, floor.quantile(0.5)), 0, 'f', 2)
                 .arg(frames.quantile(0.99) / std::max(0.001, floor.quantile(0.99)), 0, 'f', 2);
}

} // namespace ScrollBenchmark
