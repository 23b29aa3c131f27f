// The library pane's lists: sorting own designs and saves, and scrolling list rows.
//
//   bench_library_entries sort      5,000 own designs + 5,000 saves under each order
//                                   (targets: name orders <= 20 ms, date orders <= 5 ms)
//   bench_library_entries scroll    a ListView of 5,000 LibraryListRows (reuseItems) scrolled
//                                   at 4,400 px/s, 60 frames a second, over thumbnails already
//                                   decoded once (target: no GUI-thread frame over 16 ms);
//                                   then, in the same run, the floor: the same list of rows
//                                   each showing a plain Image of the thumbnail's size and the
//                                   name and the age as two plain Texts, scrolled the same way
//
// Build in Release; run `scroll` with QT_QPA_PLATFORM=offscreen. A frame is the event
// processing after the list moved (row reuse, bindings, finished thumbnail loads) plus the
// window's render with the software renderer, all on the GUI thread.
#include "BenchmarkReport.h"
#include "CloudSampleImageLoader.h"
#include "FrameTrace.h"
#include "LibraryBenchmarkData.h"
#include "LibraryEntry.h"
#include "LibraryEntryListModel.h"
#include "QmlEngineSetup.h"
#include "ScreenshotCacheService.h"
#include "ShellDateFormat.h"
#include "WindowFrame.h"

#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QSGRendererInterface>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int designCount = 5000;
constexpr int saveCount = 5000;
constexpr int sortRuns = 15;
constexpr int rowThumbnailSize = 144;
constexpr double scrollSpeed = 4400; // px/s
constexpr double frameSeconds = 1.0 / 60;
constexpr double frameBudgetMs = 16;

using namespace LibraryBenchmarkData;

QByteArray tokens(QRandomGenerator &random)
{
    QJsonArray colors;
    for (int i = 0; i < 6; ++i)
        colors.append(QJsonObject{{"hex", QColor::fromHsv(random.bounded(360), 160, 220).name().toUpper()},
                                  {"role", "primary"}});
    return QJsonDocument(QJsonObject{{"colors", colors}}).toJson(QJsonDocument::Compact);
}

QList<Sample> designs(int count, quint32 seed)
{
    QRandomGenerator random(seed);
    QList<Sample> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        Sample s;
        s.id = QUuid::createUuid();
        s.name = randomName(random);
        s.categoryName = words[random.bounded(words.size())];
        s.createdAt = randomDate(random);
        s.updatedAt = s.createdAt;
        s.isFavorite = random.bounded(5) == 0;
        if (random.bounded(3) == 0)
            s.note = QStringLiteral("A note on spacing and type for row %1").arg(i);
        s.tokensData = tokens(random);
        s.screenshotPath = QStringLiteral("u1/%1.png").arg(i);
        out.append(s);
    }
    return out;
}

QList<SavedSample> saves(int count, quint32 seed)
{
    QRandomGenerator random(seed);
    QList<SavedSample> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        SavedSample s;
        s.saveID = QUuid::createUuid();
        s.sampleID = QUuid::createUuid();
        s.name = randomName(random);
        s.categoryName = words[random.bounded(words.size())];
        s.savedAt = randomDate(random);
        out.append(s);
    }
    return out;
}

struct Figures
{
    double median = 0;
    double worst = 0;
};

template<typename Run>
Figures measure(Run run)
{
    std::vector<double> times;
    for (int i = 0; i < sortRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

const char *orderName(SortOrder::Value order)
{
    switch (order) {
    case SortOrder::dateNewest:
        return "dateNewest";
    case SortOrder::dateOldest:
        return "dateOldest";
    case SortOrder::nameAZ:
        return "nameAZ";
    case SortOrder::nameZA:
        return "nameZA";
    }
    return "?";
}

void printFigures(const char *what, SortOrder::Value order, const Figures &figures, double target)
{
    std::printf("%-22s %-10s median %7.2f ms, worst %7.2f ms  (target <= %2.0f ms: %s)\n", what, orderName(order),
                figures.median, figures.worst, target, figures.median <= target ? "met" : "MISSED");
    BenchmarkReport::result(QStringLiteral("bench_library_entries sort %1, %2").arg(QLatin1String(what), QLatin1String(orderName(order))),
                            QStringLiteral("median %1, worst %2 of %3 runs")
                                .arg(BenchmarkReport::ms(figures.median), BenchmarkReport::ms(figures.worst))
                                .arg(sortRuns),
                            QStringLiteral("median %1 or less").arg(BenchmarkReport::ms(target)), figures.median <= target);
}

int runSort()
{
    const QList<Sample> own = designs(designCount, 1);
    const QList<SavedSample> saved = saves(saveCount, 2);
    // The pane wraps its lists once per change of the lists, and sorts whenever the order or
    // the lists change: the sort is what is measured.
    QElapsedTimer wrapping;
    wrapping.start();
    const QList<LibraryEntry> entries = LibraryEntry::entries(own, saved);
    std::printf("wrapping 10,000 entries: %.2f ms\n", double(wrapping.nsecsElapsed()) / 1e6);
    for (const auto order : {SortOrder::dateNewest, SortOrder::dateOldest, SortOrder::nameAZ,
                             SortOrder::nameZA}) {
        const double target = order == SortOrder::nameAZ || order == SortOrder::nameZA ? 20 : 5;
        const Figures entryFigures = measure([&] {
            QList<LibraryEntry> copy = entries;
            LibraryEntry::sort(copy, order);
        });
        printFigures("10,000 entries", order, entryFigures, target);
        const Figures designFigures = measure([&] {
            QList<Sample> copy = own;
            LibraryEntry::sortSamples(copy, order);
        });
        printFigures("5,000 own designs", order, designFigures, target);
    }
    return 0;
}

// Frames of `list` moved from the top to its end at the scroll speed, each the move, the
// events after it and the window's render; `cpuMs` gets each frame's time on the CPU.
std::vector<double> listScrollFrames(QQuickWindow &window, QQuickItem *list, const char *name,
                                     std::vector<double> &cpuMs)
{
    return WindowFrame::steppedScroll(window, list, scrollSpeed * frameSeconds, name, {}, &cpuMs);
}

// The renderer's floor for the list: rows of the same height, each a plain Image of the
// thumbnail's size (a few pictures, each a cached texture) and the name and the age as two
// plain Texts in the row's fonts, scrolled the same way.
std::vector<double> floorFrames(QQmlEngine &engine, const QList<Sample> &samples, std::vector<double> &cpuMs)
{
    QTemporaryDir pictures;
    QVariantList urls;
    for (int hue = 0; hue < 360; hue += 45) {
        QImage picture(72, 48, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(hue, 90, 235));
        const QString file = pictures.filePath(QStringLiteral("%1.png").arg(hue));
        picture.save(file);
        urls.append(QUrl::fromLocalFile(file).toString());
    }
    QVariantList texts;
    texts.reserve(samples.size());
    for (const Sample &sample : samples)
        texts.append(QStringList{sample.name, ShellDateFormat::abbreviated(sample.createdAt)});
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Vorla.UiKit\n"
                      "ListView { id: view; width: 800; height: 600; reuseItems: true; pixelAligned: true\n"
                      "  property var pictures; property var texts\n"
                      "  delegate: Item { required property int index; width: ListView.view.width; height: 60\n"
                      "    Image { x: 12; y: 6; width: 72; height: 48; source: view.pictures[index % view.pictures.length] }\n"
                      "    Text { x: 96; y: 22; width: 400; elide: Text.ElideRight; text: view.texts[index][0]\n"
                      "      color: ShellPalette.primaryText; font: ShellFont.font(13) }\n"
                      "    Text { x: parent.width - 62; y: 24; width: 50; horizontalAlignment: Text.AlignRight\n"
                      "      text: view.texts[index][1]; color: ShellPalette.tertiaryText; font: ShellFont.font(10) } } }\n",
                      QUrl(QStringLiteral("qrc:/bench/Floor.qml")));
    if (!component.isReady()) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return {};
    }
    QQuickWindow window;
    window.resize(800, 600);
    std::unique_ptr<QObject> root(component.createWithInitialProperties(
        {{"model", int(samples.size())}, {"pictures", urls}, {"texts", texts}}));
    auto *list = qobject_cast<QQuickItem *>(root.get());
    list->setParentItem(window.contentItem());
    window.show();
    window.grabWindow();
    return listScrollFrames(window, list, "list floor scroll", cpuMs);
}

int runScroll()
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QTemporaryDir folder;
    const QList<Sample> samples = designs(designCount, 3);
    const QString cacheFolder = folder.path() + QStringLiteral("/ScreenshotCache");
    std::printf("writing %d screenshots…\n", designCount);
    std::fflush(stdout);
    writeScreenshots(samples, cacheFolder, QSize(288, 180));
    ScreenshotCacheService cache({[] { return nullptr; }, cacheFolder});
    CloudSampleImageLoader::setCache(&cache);
    // Every thumbnail decoded once: the files are read back, the last ones are in memory.
    QCoro::waitFor(decodeAll(&cache, samples, rowThumbnailSize));

    // The pane's list model, its typed `sample` role written into each row's tile and handed on
    // to the row in C++, as the pane's list does.
    LibraryEntryListModel model;
    model.setEntries(LibraryEntry::entries(samples, {}));

    QQmlEngine engine;
    QmlEngineSetup::configure(engine);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Vorla.Core\nimport Vorla.LibraryUi\n"
                      "ListView { width: 800; height: 600; reuseItems: true; pixelAligned: true\n"
                      "  delegate: LibraryGridTile { id: cell; required sample; width: ListView.view.width; height: 60\n"
                      "    LibraryListRow { id: row; x: 12; y: 4; width: parent.width - 24; height: 52\n"
                      "      TileSampleFeed { tile: cell; image: row.loader } } } }\n",
                      QUrl(QStringLiteral("qrc:/bench/Rows.qml")));
    if (!component.isReady()) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    QQuickWindow window;
    window.resize(800, 600);
    std::unique_ptr<QObject> root(component.createWithInitialProperties({{"model", QVariant::fromValue(&model)}}));
    auto *list = qobject_cast<QQuickItem *>(root.get());
    list->setParentItem(window.contentItem());
    window.show();
    window.grabWindow();

    const double end = list->property("contentHeight").toDouble() - list->height();
    std::vector<double> framesCpu;
    const std::vector<double> frames = listScrollFrames(window, list, "list scroll", framesCpu);
    CloudSampleImageLoader::setCache(nullptr);
    std::vector<double> floorCpu;
    const std::vector<double> floor = floorFrames(engine, samples, floorCpu);

    const FrameFigures figures = FrameFigures::of(frames);
    const auto over = std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > frameBudgetMs; });
    const FrameFigures floorFigures = FrameFigures::of(floor);
    const auto floorOver = std::count_if(floor.begin(), floor.end(), [](double ms) { return ms > frameBudgetMs; });
    std::printf("floor (plain Image and two plain Texts a row): median %.2f ms, p99 %.2f ms, worst %.2f ms; "
                "%lld frames over %.0f ms; list/floor median %.2f×\n",
                floorFigures.median, floorFigures.p99, floorFigures.longest, static_cast<long long>(floorOver),
                frameBudgetMs, figures.median / floorFigures.median);
    BenchmarkReport::anchor(QStringLiteral("bench_library_entries scroll floor"),
                            frameFigure(floor, floorCpu),
                            QStringLiteral("the same rows as a plain Image and two plain Texts"));
    std::printf("scrolled %.0f px in %zu frames at %.0f px/s: median %.2f ms, p99 %.2f ms, worst %.2f ms; "
                "%lld frames over %.0f ms (target: none: %s)\n",
                end, frames.size(), scrollSpeed, figures.median, figures.p99, figures.longest, static_cast<long long>(over),
                frameBudgetMs, over == 0 ? "met" : "MISSED");
    BenchmarkReport::result(QStringLiteral("bench_library_entries scroll"),
                            frameFigure(frames, framesCpu),
                            QStringLiteral("none over 16 ms"), over == 0);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    FrameTrace::TracingApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.size() > 1 ? args.at(1) : QString();
    if (mode == QLatin1String("sort"))
        return runSort();
    if (mode == QLatin1String("scroll"))
        return runScroll();
    std::fprintf(stderr, "usage: bench_library_entries sort|scroll\n");
    return 2;
}
