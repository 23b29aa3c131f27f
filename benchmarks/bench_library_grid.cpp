// The library pane's All Saves grid and the derivation of its lists.
//
//   bench_library_grid derive   5,000 own designs and 5,000 saves through the All Saves
//                               derivation (chip, search, merge, sort) and 5,000 own designs
//                               through a category list (target: <= 20 ms each)
//   bench_library_grid scroll   LibraryContent's All Saves grid of 5,000 designs scrolled at
//                               4,400 px/s, 60 frames a second, over thumbnails already in the
//                               screenshot cache; prints the tiles ready (thumbnail shown) on
//                               screen per frame and the longest frame (target <= 16 ms);
//                               then, in the same run, the floor: a grid of the same cells
//                               showing plain Image tiles of the same size and no text, scrolled
//                               the same way (goal: the grid within 1.3× the floor)
//
// Build in Release. `scroll` starts its own Xvfb (package xvfb) and draws with the software
// renderer; a frame is the event processing after the grid moved plus the window's render,
// all on the GUI thread.
#include "BenchmarkReport.h"
#include "CloudSampleImageLoader.h"
#include "FrameTrace.h"
#include "LibraryBenchmarkData.h"
#include "LibraryListDerivation.h"
#include "LibraryStore.h"
#include "LibraryWindowBindingsStub.h"
#include "QmlEngineSetup.h"
#include "ScreenshotCacheService.h"
#include "ScrollBenchmark.h"
#include "ShellDateFormat.h"
#include "WindowFrame.h"
#include "XvfbServer.h"

#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QSGRendererInterface>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace LibraryBenchmarkData;

// VORLA_BENCH_DESIGNS sets a smaller library for a run under a profiler.
const int designCount = qEnvironmentVariableIsSet("VORLA_BENCH_DESIGNS")
                            ? qEnvironmentVariableIntValue("VORLA_BENCH_DESIGNS")
                            : 5000;
constexpr int runs = 15;
constexpr double scrollSpeed = 4400; // px/s
constexpr double frameSeconds = 1.0 / 60;
constexpr double frameBudgetMs = 16;
// The grid's thumbnail size in a 1,100-wide pane at one pixel per point: four columns of 241,
// rounded up to a step of 128.
constexpr int tileThumbnailSize = 256;

const QStringList categories{"Cards", "Forms", "Navigation", "navigation", "Lists", "Checkout", "Media"};

QList<Sample> designs(quint32 seed)
{
    QRandomGenerator random(seed);
    QList<Sample> out;
    out.reserve(designCount);
    for (int i = 0; i < designCount; ++i) {
        Sample s;
        s.id = QUuid::createUuid();
        s.name = randomName(random);
        s.categoryName = categories[random.bounded(categories.size())];
        s.createdAt = randomDate(random);
        s.isFavorite = random.bounded(5) == 0;
        s.isArchived = random.bounded(20) == 0;
        if (random.bounded(3) == 0)
            s.note = QStringLiteral("A note on spacing and type for design %1").arg(i);
        s.tagsRaw = QStringLiteral("dark, dense, %1").arg(words[random.bounded(words.size())]);
        s.screenshotPath = QStringLiteral("u1/%1.png").arg(i);
        out.append(s);
    }
    return out;
}

QList<SavedSample> saves(quint32 seed)
{
    QRandomGenerator random(seed);
    QList<SavedSample> out;
    out.reserve(designCount);
    for (int i = 0; i < designCount; ++i) {
        SavedSample s;
        s.saveID = QUuid::createUuid();
        s.sampleID = QUuid::createUuid();
        s.name = randomName(random);
        s.categoryName = categories[random.bounded(categories.size())];
        s.savedAt = randomDate(random);
        s.ownerUsername = words[random.bounded(words.size())].toLower();
        s.tags = {QStringLiteral("saved"), words[random.bounded(words.size())]};
        out.append(s);
    }
    return out;
}

template<typename Run>
void report(const char *what, Run run, double target)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf("%-44s median %7.2f ms, worst %7.2f ms  (target <= %2.0f ms: %s)\n", what, median, times.back(),
                target, median <= target ? "met" : "MISSED");
    BenchmarkReport::result(QStringLiteral("bench_library_grid derive: %1").arg(QLatin1String(what)),
                            QStringLiteral("median %1").arg(BenchmarkReport::ms(median)),
                            QStringLiteral("<= %1").arg(BenchmarkReport::ms(target)), median <= target);
}

int runDerive()
{
    namespace D = LibraryListDerivation;
    const QList<Sample> own = designs(1);
    const QList<SavedSample> saved = saves(2);
    // The pane keeps the list it shows while it derives the next one; dropping each list at
    // once instead would have the allocator hand its memory back to the system and fault it in
    // again on every run, which on a virtual machine costs more than the derivation.
    QList<LibraryEntry> shown;
    for (const auto order : {SortOrder::dateNewest, SortOrder::nameAZ}) {
        const char *name = order == SortOrder::dateNewest ? "newest" : "name";
        report(qPrintable(QStringLiteral("All Saves, search \"pricing\", %1").arg(QLatin1String(name))), [&] {
            shown = D::allSavesEntries(own, saved, std::nullopt, QStringLiteral("pricing"), order);
        }, 20);
        report(qPrintable(QStringLiteral("All Saves, chip \"Navigation\", %1").arg(QLatin1String(name))), [&] {
            shown = D::allSavesEntries(own, saved, QStringLiteral("Navigation"), QString(), order);
        }, 20);
    }
    const D::SidebarFilter cards = D::SidebarFilter::from(u"category", QStringLiteral("Cards"), std::nullopt);
    report("5,000 own designs, category, search \"a\"", [&] {
        const QList<Sample> list = D::filteredSamples(own, cards, QStringLiteral("a"), SortOrder::nameAZ);
        Q_UNUSED(list)
    }, 20);
    report("chips of 10,000 designs and saves", [&] {
        const QStringList chips = D::allSavesCategories(own, saved);
        Q_UNUSED(chips)
    }, 20);
    return 0;
}

// Visible tiles and those among them showing their thumbnail (loaded, and not still being
// rounded on the thread pool).
std::pair<int, int> tilesReady(QQuickItem *grid)
{
    int visible = 0;
    int ready = 0;
    const QRectF viewport(0, 0, grid->width(), grid->height());
    for (CloudSampleImageLoader *loader : grid->findChildren<CloudSampleImageLoader *>()) {
        if (!loader->isVisible())
            continue;
        const QRectF box = loader->mapRectToItem(grid, QRectF(0, 0, loader->width(), loader->height()));
        if (!viewport.intersects(box))
            continue;
        ++visible;
        if (loader->phase() == CloudSampleImageLoader::Loaded && !loader->isRenderingInBackground())
            ++ready;
    }
    return {visible, ready};
}

// The floor's tiles: a few pictures made once, so that every tile is a cached texture.
class FloorTiles : public QQuickImageProvider
{
public:
    explicit FloorTiles(QSize size)
        : QQuickImageProvider(QQuickImageProvider::Image)
    {
        for (int hue = 0; hue < 360; hue += 45) {
            QImage tile(size, QImage::Format_RGB32);
            tile.fill(QColor::fromHsv(hue, 90, 235));
            m_tiles.append(tile);
        }
    }

    QImage requestImage(const QString &id, QSize *size, const QSize &) override
    {
        const QImage tile = m_tiles.at(id.toInt() % m_tiles.size());
        *size = tile.size();
        return tile;
    }

private:
    QList<QImage> m_tiles;
};

// Frames of `grid` moved from the top to its end by `step` each frame; `afterFrame` runs
// after each frame, outside its time. `cpuMs` gets each frame's time on the CPU.
std::vector<double> scrollFrames(QQuickWindow &window, QQuickItem *grid, double step,
                                 const std::function<void()> &afterFrame, std::vector<double> &cpuMs)
{
    return WindowFrame::steppedScroll(window, grid, step, "scroll", afterFrame, &cpuMs);
}

// The grid's number of tiles: a grid laid out in rows counts its rows as `count`.
QVariant tileCount(QQuickItem *grid)
{
    const QVariant tiles = grid->property("tileCount");
    return tiles.isValid() ? tiles : grid->property("count");
}

// The renderer's floor for the grid: the same cells (size, margins, count) with a plain Image
// of the thumbnail's size in each, and no text. With `captions` (a title and a subtitle per
// tile), each cell also shows them under its image as two plain Texts in the tile's fonts and
// colours: what the software renderer's drawing of the captions costs on its own.
std::vector<double> floorFrames(QQmlEngine &engine, QQuickItem *grid, double step, std::vector<double> &cpuMs,
                                const QVariantList &captions = {})
{
    const double itemWidth = grid->property("itemWidth").toDouble();
    const QSize tileSize(qRound(itemWidth), qRound(itemWidth / 1.18));
    static const QString provider = QStringLiteral("floor");
    if (!engine.imageProvider(provider))
        engine.addImageProvider(provider, new FloorTiles(tileSize));
    QQmlComponent component(&engine);
    component.setData(captions.isEmpty()
                          ? "import QtQuick\n"
                            "GridView { width: 1100; height: 760; clip: true; reuseItems: true; pixelAligned: true\n"
                            "  property size tile\n"
                            "  delegate: Image { required property int index; width: tile.width; height: tile.height\n"
                            "    source: \"image://floor/\" + index % 8 } }\n"
                          : "import QtQuick\nimport Vorla.UiKit\n"
                            "GridView { id: view; width: 1100; height: 760; clip: true; reuseItems: true; pixelAligned: true\n"
                            "  property size tile\n  property var captions\n"
                            "  delegate: Image { required property int index; width: tile.width; height: tile.height\n"
                            "    source: \"image://floor/\" + index % 8\n"
                            "    Row { y: parent.height + 10; width: parent.width; spacing: 9\n"
                            "      Text { id: title; width: Math.min(implicitWidth, parent.width); elide: Text.ElideRight\n"
                            "        text: view.captions[index][0]; color: ShellPalette.titleText; font: ShellFont.font(13, Font.Medium) }\n"
                            "      Text { width: Math.max(0, parent.width - title.width - 9); elide: Text.ElideRight\n"
                            "        text: view.captions[index][1]; color: ShellPalette.mutedText; font: ShellFont.font(12) } } } }\n",
                      QUrl(QStringLiteral("qrc:/bench/Floor.qml")));
    QQuickWindow window;
    window.resize(1100, 760);
    // The grid's cells on whole pixels, as the grid places its tiles.
    QVariantMap properties{{"model", tileCount(grid)}, {"cellWidth", qRound(grid->property("cellWidth").toDouble())},
                           {"cellHeight", qRound(grid->property("cellHeight").toDouble())},
                           {"leftMargin", qRound(grid->property("leftMargin").toDouble())},
                           {"topMargin", grid->property("topMargin")}, {"tile", tileSize}};
    if (!captions.isEmpty())
        properties.insert(QStringLiteral("captions"), captions);
    const std::unique_ptr<QObject> root = ScrollBenchmark::showIn(window, component, properties);
    auto *floor = qobject_cast<QQuickItem *>(root.get());
    if (!floor)
        return {};
    return scrollFrames(window, floor, step, [] {}, cpuMs);
}

int runScroll()
{
    XvfbServer xvfb({QSize(1280, 800)});
    if (!xvfb.start()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    xvfb.useForApplication();
    int argc = 1;
    char name[] = "bench_library_grid";
    char *argv[] = {name, nullptr};
    FrameTrace::TracingApplication app(argc, argv);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);

    QTemporaryDir folder;
    QList<Sample> samples = designs(3);
    for (Sample &s : samples)
        s.isArchived = false;
    const QString cacheFolder = folder.path() + QStringLiteral("/ScreenshotCache");
    std::printf("writing %d screenshots…\n", designCount);
    std::fflush(stdout);
    writeScreenshots(samples, cacheFolder, QSize(480, 300));
    ScreenshotCacheService cache({[] { return nullptr; }, cacheFolder});
    CloudSampleImageLoader::setCache(&cache);
    QCoro::waitFor(decodeAll(&cache, samples, tileThumbnailSize));

    LibraryStore store;
    store.setHasCompletedInitialLoad(true);
    store.setSamples(samples);
    QQmlEngine engine;
    QmlEngineSetup::configure(engine);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Vorla.LibraryUi\n"
                      "LibraryContent { width: 1100; height: 760; sidebarCase: \"library\" }\n",
                      QUrl(QStringLiteral("qrc:/bench/Grid.qml")));
    if (!component.isReady()) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    QQuickWindow window;
    ScrollBenchmark::incubateAsTheApp(engine, window); // as the app's engine does
    window.resize(1100, 760);
    // The window's selection: All Saves of the library, newest first, as cards.
    LibraryWindowBindingsStub bindings;
    bindings.selectCase(QStringLiteral("library"));
    std::unique_ptr<QObject> root(component.createWithInitialProperties(
        {{"libraryStore", QVariant::fromValue(&store)}, {"bindings", QVariant::fromValue(&bindings)}}));
    auto *pane = qobject_cast<QQuickItem *>(root.get());
    pane->setParentItem(window.contentItem());
    window.show();
    window.grabWindow();
    QQuickItem *grid = nullptr;
    for (QQuickItem *item : pane->findChildren<QQuickItem *>()) {
        if (item->objectName() == u"allSavesGrid")
            grid = item;
    }
    if (!grid) {
        std::fprintf(stderr, "no grid\n");
        return 1;
    }

    // The window's first events (its exposure, the first screen's thumbnails) come before the
    // scroll, as they do before the floors' scrolls.
    ScrollBenchmark::processFor(300);

    const double end = grid->property("contentHeight").toDouble() - grid->height();
    const double step = scrollSpeed * frameSeconds;
    std::vector<double> readiness;
    std::vector<double> framesCpu;
    const std::vector<double> frames = scrollFrames(
        window, grid, step,
        [grid, &readiness] {
            const auto [visible, ready] = tilesReady(grid);
            readiness.push_back(visible > 0 ? double(ready) / visible : 1.0);
        },
        framesCpu);
    CloudSampleImageLoader::setCache(nullptr);
    std::vector<double> floorCpu;
    const std::vector<double> floor = floorFrames(engine, grid, step, floorCpu);
    // The captions the grid's tiles show, as the cards write them.
    QVariantList captions;
    captions.reserve(samples.size());
    for (const Sample &sample : std::as_const(samples)) {
        QStringList subtitle{sample.categoryName, ShellDateFormat::abbreviated(sample.createdAt)};
        subtitle.removeAll(QString());
        captions.append(QStringList{sample.name, subtitle.join(QStringLiteral(" · "))});
    }
    std::vector<double> floorWithCaptionsCpu;
    const std::vector<double> floorWithCaptions = floorFrames(engine, grid, step, floorWithCaptionsCpu, captions);

    const FrameFigures figures = FrameFigures::of(frames);
    double readySum = 0;
    for (double r : readiness)
        readySum += r;
    const auto fullyReady = std::count_if(readiness.begin(), readiness.end(), [](double r) { return r >= 1.0; });
    std::printf("scrolled %.0f px in %zu frames at %.0f px/s: median %.2f ms, p99 %.2f ms, longest %.2f ms "
                "(target <= %.0f ms: %s)\n",
                end, frames.size(), scrollSpeed, figures.median, figures.p99, figures.longest, frameBudgetMs,
                figures.longest <= frameBudgetMs ? "met" : "MISSED");
    std::printf("tiles ready on screen: %.1f %% on average; %lld of %zu frames with every tile ready\n",
                100.0 * readySum / double(readiness.size()), static_cast<long long>(fullyReady), readiness.size());
    const FrameFigures floorFigures = FrameFigures::of(floor);
    std::printf("floor (plain Image tiles, no text): median %.2f ms, p99 %.2f ms, longest %.2f ms; grid/floor median %.2f×\n",
                floorFigures.median, floorFigures.p99, floorFigures.longest, figures.median / floorFigures.median);
    const FrameFigures captionFigures = FrameFigures::of(floorWithCaptions);
    std::printf("floor with the captions as plain Texts: median %.2f ms, p99 %.2f ms, longest %.2f ms; "
                "grid/that median %.2f×\n",
                captionFigures.median, captionFigures.p99, captionFigures.longest, figures.median / captionFigures.median);
    const auto over = std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > frameBudgetMs; });
    const double readyPercent = 100.0 * readySum / double(readiness.size());
    BenchmarkReport::anchor(QStringLiteral("bench_library_grid scroll floor"), frameFigure(floor, floorCpu),
                            QStringLiteral("the same cells as plain Image tiles, no text"));
    BenchmarkReport::anchor(QStringLiteral("bench_library_grid scroll floor with captions"),
                            frameFigure(floorWithCaptions, floorWithCaptionsCpu)
                                + QStringLiteral("; the grid is %1× this (median)")
                                      .arg(figures.median / captionFigures.median, 0, 'f', 2),
                            QStringLiteral("the floor plus each tile's title and subtitle as plain Texts"));
    const double ratio = figures.median / floorFigures.median;
    const double p99Ratio = figures.p99 / floorFigures.p99;
    BenchmarkReport::result(QStringLiteral("bench_library_grid scroll"),
                            frameFigure(frames, framesCpu) + QStringLiteral("; %1× / %2× the floor (median / p99)")
                                                      .arg(ratio, 0, 'f', 2)
                                                      .arg(p99Ratio, 0, 'f', 2),
                            QStringLiteral("<= 1.3× the floor, none over 16 ms"), ratio <= 1.3 && over == 0);
    BenchmarkReport::result(QStringLiteral("bench_library_grid tiles ready"), QStringLiteral("%1 %").arg(readyPercent, 0, 'f', 1),
                            QStringLiteral(">= 98 %"), readyPercent >= 98);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QLatin1String("derive")) {
        QGuiApplication app(argc, argv);
        return runDerive();
    }
    if (mode == QLatin1String("scroll"))
        return runScroll();
    std::fprintf(stderr, "usage: bench_library_grid derive|scroll\n");
    return 2;
}
