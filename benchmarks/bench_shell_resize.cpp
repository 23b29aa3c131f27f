// Resizing the main window across its width range with 5,000 designs in the library store:
// the time of each frame (layout of the rail, band and columns, then a software render), and
// the longest.
//
//   QT_QPA_PLATFORM=offscreen bench_shell_resize [designs] [grab]
//
// The window draws each frame as on screen (WindowFrame::draw), into a backing store that each
// new size makes afresh; "grab" draws it with grabWindow() instead, as this benchmark did
// before, which also copies the whole window into memory of its own every frame.
//
// The anchor: an empty Qt Quick window (one white Rectangle) resized through the same sizes, in
// a process of its own started the same way. Its frames are the backing store alone: each size
// wider than any before needs memory the process has not touched yet, and the kernel hands
// over and zeroes each of its pages on the first write. Each frame's count of those pages is
// told with its time (VORLA_FRAME_TRACE=on tells every frame over 16 ms).
#include "BenchmarkReport.h"
#include "FrameTrace.h"
#include "LibraryStore.h"
#include "LibraryViewModel.h"
#include "QmlEngineSetup.h"
#include "WindowFrame.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cstdio>

#include <sys/resource.h>

namespace {

struct Frames
{
    qint64 longestNs = 0;
    qint64 totalNs = 0;
    int count = 0;
    long longestPages = 0; // pages first touched in the longest frame

    double meanMs() const { return count ? totalNs / 1e6 / count : 0; }
    double longestMs() const { return longestNs / 1e6; }
};

long touchedPages()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// Three passes from 760 to 1900 px wide; with a library view model, its sidebar is toggled
// each time a pass reaches 1300 px.
Frames resizeThrough(QQuickWindow &view, LibraryViewModel *model, bool grab)
{
    FrameTrace trace("resize");
    Frames frames;
    QElapsedTimer timer;
    for (int pass = 0; pass < 3; ++pass) {
        for (int width = 760; width <= 1900; width += 12) {
            if (model && width == 1300)
                model->toggleSidebar();
            trace.begin();
            const long pagesBefore = touchedPages();
            timer.start();
            view.resize(width, 720);
            trace.mark("the resize");
            if (grab)
                view.grabWindow();
            else
                WindowFrame::draw(view);
            const qint64 ns = timer.nsecsElapsed();
            trace.mark("the frame's draw");
            trace.end(ns / 1e6);
            if (ns > frames.longestNs) {
                frames.longestNs = ns;
                frames.longestPages = touchedPages() - pagesBefore;
            }
            frames.totalNs += ns;
            ++frames.count;
        }
    }
    return frames;
}

QQuickItem *showInWindow(QQmlComponent &component, const QVariantMap &properties, QQuickWindow &view)
{
    auto *root = qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties));
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return nullptr;
    }
    root->setParentItem(view.contentItem());
    QObject::connect(&view, &QQuickWindow::widthChanged, root, [root, &view] { root->setSize(view.size()); });
    QObject::connect(&view, &QQuickWindow::heightChanged, root, [root, &view] { root->setSize(view.size()); });
    view.resize(1060, 700);
    root->setSize(view.size());
    view.show();
    QCoreApplication::processEvents(); // the window is exposed, as on screen, and draws itself
    return root;
}

// The anchor's own process: prints "anchor <mean ns> <longest ns> <frames> <pages>".
int runAnchor(bool grab)
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nRectangle { color: \"white\" }\n", QUrl(QStringLiteral("qrc:/bench/Empty.qml")));
    QQuickWindow view;
    if (!showInWindow(component, {}, view))
        return 2;
    view.grabWindow();
    const Frames frames = resizeThrough(view, nullptr, grab);
    std::printf("anchor %lld %lld %d %ld\n", frames.totalNs, frames.longestNs, frames.count, frames.longestPages);
    return 0;
}

Frames anchorFrames(bool grab)
{
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments(grab ? QStringList{QStringLiteral("--anchor"), QStringLiteral("grab")}
                            : QStringList{QStringLiteral("--anchor")});
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start();
    Frames frames;
    if (!child.waitForFinished(120000))
        return frames;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 5 && fields[0] == "anchor") {
            frames.totalNs = fields[1].toLongLong();
            frames.longestNs = fields[2].toLongLong();
            frames.count = fields[3].toInt();
            frames.longestPages = fields[4].toLong();
        }
    }
    return frames;
}

QString describe(const Frames &frames)
{
    return QStringLiteral("mean %1, longest %2 of %3 frames (%4 fresh pages in it)")
        .arg(BenchmarkReport::ms(frames.meanMs()), BenchmarkReport::ms(frames.longestMs()))
        .arg(frames.count)
        .arg(frames.longestPages);
}

} // namespace

int main(int argc, char **argv)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    FrameTrace::TracingApplication app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "--anchor")
        return runAnchor(argc > 2 && QByteArray(argv[2]) == "grab");
    const int designs = argc > 1 ? QByteArray(argv[1]).toInt() : 5000;
    const bool grab = argc > 2 && QByteArray(argv[2]) == "grab";

    LibraryStore store;
    QList<Sample> samples;
    samples.reserve(designs);
    for (int i = 0; i < designs; ++i) {
        Sample sample;
        sample.id = QUuid::createUuid();
        sample.name = QStringLiteral("Design %1").arg(i);
        samples.append(sample);
    }
    store.setSamples(samples);

    QQmlEngine engine;
    QmlEngineSetup::configure(engine);
    QQmlComponent component(&engine);
    component.setData("import Vorla.App\nLibraryView {}\n", QUrl(QStringLiteral("qrc:/bench/Shell.qml")));
    QQuickWindow view;
    QQuickItem *root = showInWindow(component, {{QStringLiteral("libraryStore"), QVariant::fromValue(&store)}}, view);
    if (!root)
        return 2;
    auto *model = root->property("viewModel").value<LibraryViewModel *>();
    if (model)
        model->select(SidebarItem::library);
    view.grabWindow(); // first frame: loading, not layout

    const Frames frames = resizeThrough(view, model, grab);
    const Frames empty = anchorFrames(grab);
    std::printf("frames: %d, mean %.2f ms, longest %.2f ms (budget 16 ms); empty window: mean %.2f ms, longest %.2f ms\n",
                frames.count, frames.meanMs(), frames.longestMs(), empty.meanMs(), empty.longestMs());
    if (empty.count > 0)
        BenchmarkReport::anchor(QStringLiteral("bench_shell_resize empty window"), describe(empty),
                                QStringLiteral("an empty Qt Quick window resized through the same sizes"));
    const QString ratio = empty.longestNs > 0
        ? QStringLiteral("; longest %1× the empty window's").arg(double(frames.longestNs) / empty.longestNs, 0, 'f', 2)
        : QString();
    const bool met = frames.longestNs <= 16'000'000;
    BenchmarkReport::result(QStringLiteral("bench_shell_resize"), describe(frames) + ratio,
                            QStringLiteral("longest <= 16 ms"), met);
    return met ? 0 : 1;
}
