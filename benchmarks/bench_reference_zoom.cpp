// The expanded view's zoomable design: an 8000 × 6000 design loaded, fitted, zoomed in ten
// steps and panned, 60 frames a second, drawn by the software renderer on its own Xvfb
// (package xvfb). Also counts the frames that showed the visible part at the zoom's detail
// rather than a coarser stand-in, and times a floor of frames that redraw the view without
// changing what it shows.
//
//   bench_reference_zoom   prints the longest stall of the GUI thread while the design is
//                          fetched and decoded (target: <= 16 ms: decoding runs off the GUI
//                          thread) and the frames of the fit, the zoom steps and the pan
//                          (target: no frame over 50 ms)
#include "BenchmarkReport.h"
#include "EventLoopStall.h"
#include "QmlEngineSetup.h"
#include "ReferenceZoomController.h"
#include "ScrollBenchmark.h"
#include "StorageImageLoader.h"
#include "XvfbServer.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include "QmlModuleImport.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

// Only the modules the expanded view uses, so that the benchmark builds without the app.
VORLA_IMPORT_QML_MODULE(Vorla_Core)
VORLA_IMPORT_QML_MODULE(Vorla_UiKit)
VORLA_IMPORT_QML_MODULE(Vorla_Reference)
VORLA_IMPORT_QML_MODULE(Vorla_ReferenceUi)
VORLA_IMPORT_QML_MODULE(Vorla_ReferenceMedia)

namespace {

constexpr double frameTargetMs = 50;
constexpr double stallTargetMs = 16;

QImage design()
{
    QImage image(8000, 6000, QImage::Format_RGB32);
    image.fill(QColor("#f4f1ea"));
    QPainter p(&image);
    p.fillRect(0, 0, 8000, 600, QColor("#1f2a44"));
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 6; ++col)
            p.fillRect(400 + col * 1250, 900 + row * 620, 1100, 520, QColor::fromHsv((row * 6 + col) * 7 % 360, 120, 200));
    }
    return image;
}

constexpr qint64 frameIntervalNs = 1'000'000'000 / 60;

// Makes a change, then draws the frame; the time of both. The frame starts 1/60 s after the one
// before, as on the screen, and events (pictures made off the GUI thread) are handled meanwhile.
double frame(QQuickWindow &window, QElapsedTimer &clock, const std::function<void()> &change)
{
    while (clock.isValid() && clock.nsecsElapsed() < frameIntervalNs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    clock.start();
    QElapsedTimer timer;
    timer.start();
    change();
    QCoreApplication::processEvents();
    window.grabWindow();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    XvfbServer xvfb({QSize(1280, 900)});
    if (!xvfb.start()) {
        std::fprintf(stderr, "Xvfb did not start: %s\n", qPrintable(xvfb.failure()));
        return 1;
    }
    xvfb.useForApplication();
    QGuiApplication app(argc, argv);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);

    std::printf("encoding the design…\n");
    std::fflush(stdout);
    const QByteArray png = TestImages::png(design());
    ScrollBenchmark::ThreadedFakeBackend backend([png](const RecordedRequest &) -> std::optional<ScriptedResponse> {
        ScriptedResponse answer = ScriptedResponse::empty(200);
        answer.body = png;
        return answer.withHeader("Content-Type", "image/png");
    });
    StorageImageLoader::Environment environment;
    environment.backend = [] { return nullptr; };
    environment.currentUserId = [] { return QString(); };
    StorageImageLoader::shared().setEnvironment(environment);

    QQmlEngine engine;
    QmlEngineSetup::configure(engine);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Vorla.ReferenceMedia\n"
                      "ReferenceZoomableImage { width: 1096; height: 796 }\n",
                      QUrl(QStringLiteral("qrc:/bench/Zoom.qml")));
    if (!component.isReady()) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    ReferenceZoomController zoom;
    QQuickWindow window;
    ScrollBenchmark::incubateAsTheApp(engine, window); // as the app's engine does
    window.resize(1096, 796);
    std::unique_ptr<QObject> root(component.createWithInitialProperties({{"controller", QVariant::fromValue(&zoom)}}));
    auto *view = qobject_cast<QQuickItem *>(root.get());
    view->setParentItem(window.contentItem());
    window.show();
    window.grabWindow();
    // The window's own first events (its exposure, the pointer entering it, each of which asks
    // the X server and waits for its answer) come before the load, as in the app, where the
    // window is on screen before a design is opened in it.
    ScrollBenchmark::processFor(300);

    // Fetching and decoding: the GUI thread keeps turning.
    EventLoopStall stall;
    stall.start();
    zoom.setUrl(QUrl(backend.fake->url().toString() + QStringLiteral("/design.png")));
    QElapsedTimer loading;
    loading.start();
    while (!zoom.hasDocument() && loading.elapsed() < 60'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    stall.stop();
    if (!zoom.hasDocument()) {
        std::fprintf(stderr, "the design did not load\n");
        return 1;
    }
    const double loadedMs = double(loading.elapsed());

    // Whether each frame showed the design's visible part at the detail of its zoom (a
    // coarser stand-in shows meanwhile).
    QQuickItem *picture = view->findChild<QQuickItem *>(QStringLiteral("zoomedImage"));
    int sharp = 0;
    QElapsedTimer clock;
    std::vector<double> frames;
    const auto next = [&](const std::function<void()> &change) {
        frames.push_back(frame(window, clock, change));
        sharp += picture && picture->property("status").toInt() == 1 ? 1 : 0;
    };
    next([&zoom] { zoom.applyFit(); });
    for (int step = 0; step < 10; ++step)
        next([&zoom] { zoom.zoomIn(); });
    for (int step = 0; step < 60; ++step)
        next([&zoom, step] { zoom.scrollTo(zoom.contentX() + 40, zoom.contentY() + (step % 2 == 0 ? 30 : 10)); });
    // The floor, for the ratio to the machine: the panned view drawn again with the same tiles
    // (its opacity changes by a hair, so that all of it is drawn).
    std::vector<double> floor;
    for (int step = 0; step < 20; ++step)
        floor.push_back(frame(window, clock, [view, step] { view->setOpacity(step % 2 == 0 ? 0.999 : 1.0); }));
    std::sort(floor.begin(), floor.end());
    const auto longestAt = std::max_element(frames.begin(), frames.end());
    const double longest = *longestAt;
    std::printf("longest frame: %lld of %zu (0: the fit, 1-10: zoom steps, then the pan)\n",
                static_cast<long long>(longestAt - frames.begin()), frames.size());
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    const auto over = std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > frameTargetMs; });

    BenchmarkReport::result(QStringLiteral("bench_reference_zoom decode"),
                            QStringLiteral("longest stall %1 while the design loaded (%2)")
                                .arg(BenchmarkReport::ms(double(stall.longestMs())), BenchmarkReport::ms(loadedMs)),
                            QStringLiteral("<= 16 ms"), double(stall.longestMs()) <= stallTargetMs);
    BenchmarkReport::anchor(QStringLiteral("bench_reference_zoom floor"),
                            QStringLiteral("median %1, longest %2")
                                .arg(BenchmarkReport::ms(floor[floor.size() / 2]), BenchmarkReport::ms(floor.back())),
                            QStringLiteral("20 frames redrawing the panned view, tiles unchanged"));
    BenchmarkReport::result(QStringLiteral("bench_reference_zoom frames"),
                            QStringLiteral("median %1, longest %2; %3 of %4 frames over 50 ms (at %5)")
                                .arg(BenchmarkReport::ms(sorted[sorted.size() / 2]), BenchmarkReport::ms(longest))
                                .arg(over)
                                .arg(frames.size())
                                .arg(zoom.percentLabel()),
                            QStringLiteral("no frame over 50 ms"), over == 0);
    BenchmarkReport::figure(QStringLiteral("bench_reference_zoom detail"),
                            QStringLiteral("%1 of %2 frames drawn at the zoom's full detail").arg(sharp).arg(frames.size()));
    StorageImageLoader::shared().setEnvironment(StorageImageLoader::defaultEnvironment());
    return 0;
}
