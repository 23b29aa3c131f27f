// The onboarding's collect step.
//
//   bench_collect_step [seconds]
//
// 1. 720 starter designs in the adaptive grid (columns of 200 to 280, 22 between), scrolled
//    from top to bottom at 4,400 px/s, 60 frames a second in real time (target: longest frame
//    <= 32 ms); then, in the same run, the floor: the same cells showing plain Image tiles of
//    the artwork's size and no text, scrolled the same way, and the grid's ratio to it.
// 2. 20 quick clicks on tiles, each save answered 30 ms after it is asked, one after another
//    (target: no stall of the GUI thread over 16 ms while they queue and run).
//
// Build in Release. It starts its own Xvfb (package xvfb) and draws with the software
// renderer; a frame is the event processing after the grid moved plus the window's render,
// all on the GUI thread.
#include "BenchmarkReport.h"
#include "CollectStepController.h"
#include "EventLoopStall.h"
#include "OnboardingService.h"
#include "OnboardingServices.h"
#include "QmlEngineSetup.h"
#include "ScrollBenchmark.h"
#include "XvfbServer.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int designCount = 720;
constexpr double scrollSpeed = 4400; // px/s
constexpr double frameTargetMs = 32;
constexpr int toggleCount = 20;
constexpr int saveDelayMs = 30;
constexpr double stallTargetMs = 16;

// Answers the starter designs at once and each save after 30 ms.
class BenchStarterService : public OnboardingService
{
public:
    BenchStarterService()
        : OnboardingService(nullptr, nullptr, nullptr)
    {
        for (int n = 0; n < designCount; ++n) {
            StarterDesign design;
            design.item.id = QUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
            design.item.name = QStringLiteral("Starter design %1").arg(n);
            design.item.authorDisplayName = QStringLiteral("Member %1").arg(n % 50);
            design.item.authorUsername = QStringLiteral("member%1").arg(n % 50);
            m_designs.append(design);
        }
    }

    QCoro::Task<Result<QList<StarterDesign>>> fetchStarterDesigns() override { return designs(m_designs); }
    QCoro::Task<Result<CollectionState>> fetchCollectionState() override { return emptyState(); }
    QCoro::Task<Result<OlderPage>> fetchOlderStarterDesigns(int, QDateTime) override { return noOlder(); }
    QCoro::Task<std::expected<StarterCollection, SaveError>> collect(StarterDesign,
                                                                     std::optional<StarterCollection>) override
    {
        return saved(this);
    }
    QCoro::Task<std::expected<void, SaveError>> uncollect(StarterDesign, StarterCollection) override
    {
        return removed(this);
    }

    int finished = 0;

private:
    static QCoro::Task<Result<QList<StarterDesign>>> designs(QList<StarterDesign> list) { co_return list; }
    static QCoro::Task<Result<CollectionState>> emptyState() { co_return CollectionState(); }
    static QCoro::Task<Result<OlderPage>> noOlder() { co_return OlderPage(); }
    static QCoro::Task<> later()
    {
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(saveDelayMs);
        co_await qCoro(&timer, &QTimer::timeout);
    }
    static QCoro::Task<std::expected<StarterCollection, SaveError>> saved(BenchStarterService *self)
    {
        co_await later();
        ++self->finished;
        const StarterCollection collection{QUuid(QStringLiteral("{00000000-0000-4000-8000-000000009999}")),
                                           QStringLiteral("My first collection")};
        co_return collection;
    }
    static QCoro::Task<std::expected<void, SaveError>> removed(BenchStarterService *self)
    {
        co_await later();
        ++self->finished;
        co_return {};
    }

    QList<StarterDesign> m_designs;
};

int run(double seconds)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    BenchStarterService service;
    OnboardingServices services;
    services.starterDesigns = &service;

    QQmlEngine engine;
    QmlEngineSetup::configure(engine);
    QQmlComponent component(&engine);
    component.setData("import Vorla.Onboarding\nOnboardingCollectStep { isPreview: false }\n",
                      QUrl(QStringLiteral("qrc:/bench/Collect.qml")));
    QQuickWindow window;
    window.resize(1280, 800);
    std::unique_ptr<QObject> step = ScrollBenchmark::showIn(window, component,
                                                            {{"services", QVariant::fromValue(&services)}});
    if (!step)
        return 2;
    qobject_cast<QQuickItem *>(step.get())->setSize(window.size());
    ScrollBenchmark::processFor(300);
    QQuickItem *grid = ScrollBenchmark::findItem(window.contentItem(), QStringLiteral("collectGrid"));
    auto *controller = step->property("controller").value<CollectStepController *>();
    if (!grid || !controller || controller->tiles()->count() != designCount) {
        std::fprintf(stderr, "the grid never showed its designs\n");
        return 2;
    }
    window.grabWindow();

    const double end = grid->property("contentHeight").toDouble() - grid->height();
    const ScrollBenchmark::Frames frames = ScrollBenchmark::scroll(window, grid, end, scrollSpeed, seconds);
    std::printf("%d designs, grid of %.0f px scrolled %.0f px at %.0f px/s in %zu frames\n", designCount,
                grid->property("contentHeight").toDouble(), frames.scrolled, scrollSpeed, frames.ms.size());
    frames.print();
    const double tileWidth = step->property("tileWidth").toDouble();
    const ScrollBenchmark::Frames floor = ScrollBenchmark::floorFrames(
        engine, grid, window.size(), QSizeF(tileWidth, tileWidth / 1.18), designCount, scrollSpeed, seconds);
    std::printf("floor (plain Image tiles, no text): %s\n", qPrintable(floor.figure()));
    const bool scrollMet = frames.longestMs <= frameTargetMs;
    BenchmarkReport::anchor(QStringLiteral("bench_collect_step scroll floor"), floor.figure(),
                            QStringLiteral("the same cells as plain Image tiles, no text"));
    BenchmarkReport::result(QStringLiteral("bench_collect_step scroll"), ScrollBenchmark::withFloor(frames, floor),
                            QStringLiteral("longest <= 32 ms"), scrollMet);

    grid->setProperty("contentY", 0);
    ScrollBenchmark::processFor(200);
    EventLoopStall stall;
    stall.start();
    QElapsedTimer took;
    took.start();
    for (int i = 0; i < toggleCount; ++i) {
        controller->toggle(i);
        QCoreApplication::processEvents();
    }
    while (service.finished < toggleCount && took.elapsed() < 10'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    stall.stop();
    const bool togglesMet = service.finished == toggleCount && double(stall.longestMs()) <= stallTargetMs;
    std::printf("%d toggles done in %lld ms, %d saved; longest GUI-thread stall %lld ms (target <= %.0f ms: %s)\n",
                service.finished, static_cast<long long>(took.elapsed()), controller->savedCount(),
                static_cast<long long>(stall.longestMs()), stallTargetMs, togglesMet ? "met" : "MISSED");
    BenchmarkReport::result(QStringLiteral("bench_collect_step toggles"),
                            QStringLiteral("%1 toggles in %2 ms, longest stall %3 ms")
                                .arg(service.finished)
                                .arg(took.elapsed())
                                .arg(stall.longestMs()),
                            QStringLiteral("no stall over 16 ms"), togglesMet);
    step.reset();
    return scrollMet && togglesMet ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    const double seconds = argc > 1 ? std::max(1.0, QString::fromLocal8Bit(argv[1]).toDouble()) : 20.0;
    XvfbServer xvfb({QSize(1280, 800)});
    if (!xvfb.start()) {
        std::fprintf(stderr, "Xvfb did not start: %s\n", qPrintable(xvfb.failure()));
        return 1;
    }
    xvfb.useForApplication();
    int appArgc = 1;
    char name[] = "bench_collect_step";
    char *appArgv[] = {name, nullptr};
    QGuiApplication app(appArgc, appArgv);
    return run(seconds);
}
