// The welcome globe.
//
//   bench_globe steps   10,000 frame steps of the globe's motion with the placements of its 30
//                       tiles, as the view asks for them every frame (target: each <= 1 ms)
//   bench_globe view    OnboardingGlobe with its bundled pictures turning for 5 s in a
//                       560 × 620 window under its own Xvfb, drawn by the software renderer;
//                       a frame is the time between the ends of two frames the window drew on
//                       its own schedule (target: longest <= 32 ms)
#include "BenchmarkReport.h"
#include "GlobeController.h"
#include "GlobeThumbnailLoader.h"
#include "LibraryBenchmarkData.h"
#include "QmlEngineSetup.h"
#include "XvfbServer.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using LibraryBenchmarkData::FrameFigures;

constexpr int stepCount = 10'000;
constexpr double frameSeconds = 1.0 / 60;

int runSteps(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QImage picture(420, 262, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    GlobeController globe;
    globe.setViewWidth(560);
    globe.setViewHeight(620);
    globe.setImages(QList<QImage>(12, picture));
    std::vector<double> steps;
    steps.reserve(stepCount);
    for (int i = 0; i < stepCount; ++i) {
        if (i % 600 == 300)
            globe.dragChanged(i % 1200 == 300 ? 40 : -40, 10); // a drag now and then
        if (i % 600 == 330)
            globe.dragEnded(QPointF(300, 300), QPointF(900, 100));
        QElapsedTimer timer;
        timer.start();
        globe.step(i * frameSeconds);
        steps.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const FrameFigures figures = FrameFigures::of(steps);
    const QString figure = QStringLiteral("median %1, p99 %2, longest %3 over %4 steps")
                               .arg(BenchmarkReport::ms(figures.median), BenchmarkReport::ms(figures.p99),
                                    BenchmarkReport::ms(figures.longest))
                               .arg(stepCount);
    BenchmarkReport::result(QStringLiteral("bench_globe steps"), figure, QStringLiteral("each <= 1 ms"),
                            figures.longest <= 1.0);
    return 0;
}

int runView()
{
    XvfbServer xvfb({QSize(1280, 800)});
    if (!xvfb.start()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    xvfb.useForApplication();
    int argc = 1;
    char name[] = "bench_globe";
    char *argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    GlobeThumbnailLoader::Environment offline = GlobeThumbnailLoader::defaultEnvironment();
    offline.backend = [] { return nullptr; };
    GlobeThumbnailLoader::shared().setEnvironment(offline);

    QQmlEngine engine;
    QmlEngineSetup::configure(engine);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Vorla.Onboarding\nOnboardingGlobe { width: 560; height: 620 }\n",
                      QUrl(QStringLiteral("qrc:/bench/Globe.qml")));
    if (!component.isReady()) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    QQuickWindow window;
    window.resize(560, 620);
    window.setColor(QColor("#181818"));
    std::unique_ptr<QObject> root(component.create());
    auto *view = qobject_cast<QQuickItem *>(root.get());
    view->setParentItem(window.contentItem());
    auto *globe = root->property("controller").value<GlobeController *>();
    // The first frames wait for the bundled pictures (drawn on the image threads).
    window.show();

    // The view turns on its own frame schedule; a frame is the time from one frame's end to the
    // next one's, as the user sees it.
    std::vector<double> frames;
    QElapsedTimer clock;
    clock.start();
    qint64 last = -1;
    QObject::connect(&window, &QQuickWindow::afterFrameEnd, &window, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (last >= 0)
            frames.push_back(double(now - last) / 1e6);
        last = now;
    }, Qt::DirectConnection);
    QTimer::singleShot(5000, &app, &QCoreApplication::quit);
    app.exec();
    if (qEnvironmentVariableIsSet("BENCH_GLOBE_TRACE")) {
        for (size_t i = 0; i < frames.size(); ++i) {
            if (frames[i] > 16)
                std::printf("frame %zu: %.1f ms\n", i, frames[i]);
        }
    }
    const FrameFigures figures = FrameFigures::of(frames);
    const QString figure = QStringLiteral("median %1, p99 %2, longest %3 over %4 frames, %5 pictures")
                               .arg(BenchmarkReport::ms(figures.median), BenchmarkReport::ms(figures.p99),
                                    BenchmarkReport::ms(figures.longest))
                               .arg(frames.size())
                               .arg(globe->pictureCount());
    BenchmarkReport::result(QStringLiteral("bench_globe view"), figure, QStringLiteral("longest <= 32 ms"),
                            figures.longest <= 32.0);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "view") == 0)
        return runView();
    return runSteps(argc, argv);
}
