// The profile page with a long history: 36 timeline months, each with 12 saved and 12 liked
// designs and 10 notes on designs, all expanded, over a library of 300 references. The page is
// scrolled from top to bottom at 4,000 px/s, 60 frames a second in real time, while the
// thumbnails are downloaded and decoded (target: no GUI-thread frame over 16 ms). The bottom is
// asked again each frame (a month made below the view is taller than its place's guess, so the
// page grows as it scrolls) and the scroll ends there once no month is being made; the floors
// scroll the same way, over the page's height at the end.
//
//   QT_QPA_PLATFORM=offscreen bench_profile_page [seconds] [grab | window] [px/s]
//
// A slower speed (the third argument) suits a run under valgrind, which slows the frames but
// not the clock the scroll follows: at 4,000 px/s the page would jump past most months.
//
// Build in Release. The pictures come from a fake backend answering on a thread of its own, as
// a remote one would. A frame is the page's move and the window's render with the software
// renderer (the window's own update draws it once, as on screen; "grab" adds a grabWindow() per
// frame, as this benchmark did before), plus every event the GUI thread handled before the next
// frame (finished downloads, decoded thumbnails shown). A month is made when it comes within a screen of the view, so
// most pictures are asked for during the scroll.
//
// Then, in the same run, the floor: a page of the same height showing plain Image tiles where
// the page showed its pictures, and no text, scrolled the same way (goal: the page within
// 1.3× the floor). And the floor with the page's texts: the same tiles plus each text the page
// showed as a plain Text where it was (its words, format, font, colour, width and wrapping),
// made before the scroll: what the software renderer's drawing of the texts costs on its own.
#include "BackendClient.h"
#include "FakeBackend.h"
#include "LibraryStore.h"
#include "MemorySessionStorage.h"
#include "ProfilePageStore.h"
#include "QmlEngineSetup.h"
#include "ScrollBenchmark.h"
#include "StorageAsyncImage.h"
#include "StorageImageLoader.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlIncubator>
#include <QQuickImageProvider>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>

namespace {

constexpr int monthCount = 36;
constexpr int designsPerGroup = 12;
constexpr int notesPerMonth = 10;
constexpr int referenceCount = 300;
double scrollSpeed = 4000; // px/s

QUuid id(int group, int n)
{
    return QUuid(QStringLiteral("00000000-0000-4000-%1-%2").arg(8000 + group).arg(n, 12, 10, QLatin1Char('0')));
}

VorlaEvidence evidence(int n)
{
    return {id(1, n), QStringLiteral("Design %1").arg(n), QStringLiteral("u/%1.png").arg(n), QStringLiteral("maker")};
}

VorlaHistory history()
{
    VorlaHistory h;
    h.since = QStringLiteral("January 2023");
    h.versionCount = monthCount;
    h.swipeCount = monthCount * 40;
    for (int m = 0; m < monthCount; ++m) {
        VorlaHistory::Month month;
        const QDate date = QDate(2025, 12, 1).addMonths(-m);
        month.key = date.toString(QStringLiteral("yyyy-MM"));
        month.label = QLocale(QLocale::English).toString(date, QStringLiteral("MMMM yyyy"));
        month.counts = {2 * designsPerGroup, 40, designsPerGroup, notesPerMonth, 1};
        VorlaHistory::Detail detail;
        VorlaHistory::Version version;
        version.id = id(2, m);
        version.generatedAt = QDateTime(date.addDays(7), QTime(12, 0), Qt::UTC);
        version.headline = QStringLiteral("Calm, content-first screens with one confident accent, month %1").arg(m);
        version.change = QStringLiteral("Moved towards denser dashboards with more muted colour.");
        version.learnedFrom = {"Fewer gradients", "More air", "Quieter headers", "Serif headings"};
        detail.versions = {version};
        for (int n = 0; n < notesPerMonth; ++n) {
            VorlaHistory::Note note;
            note.id = id(3, m * 100 + n);
            note.body = QStringLiteral("The quiet header keeps the focus on the work, note %1").arg(n);
            note.at = version.generatedAt;
            note.design = evidence(m * 100 + 50 + n);
            detail.notes.append(note);
        }
        for (int n = 0; n < designsPerGroup; ++n) {
            detail.evidence.append(evidence(m * 100 + n));
            detail.liked.append(evidence(m * 100 + 20 + n));
        }
        detail.moves = {{"Density", "Balanced", "Leans minimal"}, {"Color", "Cool", "Slightly warm"}};
        detail.tags = {"Minimal", "Editorial", "Cards", "Dark mode", "Serif"};
        detail.added = {"minimal"};
        detail.swatches = {"#111111", "#4587EC", "#F5F5F5", "#FF8A80"};
        detail.dropped = {"Glass"};
        month.detail = detail;
        h.months.append(month);
    }
    return h;
}

// Pictures from a fake backend on a thread of its own, and a client of it.
struct ImageBackend
{
    ImageBackend()
        : server([this, images = ScrollBenchmark::screenshots()](const RecordedRequest &) {
            ScriptedResponse png = ScriptedResponse::empty(200);
            png.body = images.at(served++ % images.size());
            return std::optional<ScriptedResponse>(png.withHeader("Content-Type", "image/png"));
        })
    {
        ServiceEndpoints endpoints;
        endpoints.backendProjectURL = server.fake->url();
        endpoints.backendAnonKey = QStringLiteral("anon-key-for-benchmarks");
        client = std::make_unique<BackendClient>(endpoints, std::make_shared<MemorySessionStorage>(), BackendOptions());
    }

    ~ImageBackend() { client.reset(); }

    std::atomic<int> served{0};
    ScrollBenchmark::ThreadedFakeBackend server;
    std::unique_ptr<BackendClient> client;
};

// The part of `item` that shows, in the coordinates of `content` (cut by the clipping items
// between them); empty when none does.
QRectF shownRect(QQuickItem *item, QQuickItem *content)
{
    QRectF shown = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
    for (QQuickItem *above = item->parentItem(); above && above != content; above = above->parentItem()) {
        if (!above->isVisible())
            return {};
        if (above->clip())
            shown &= above->mapRectToItem(content, QRectF(0, 0, above->width(), above->height()));
    }
    return item->isVisible() ? shown : QRectF();
}

// What the page showed of each of its items, as it last stood: an item's entry follows it as
// layouts move it (a month made above pushes it down), and is kept as it was when the item goes
// (months come and go as the page scrolls).
template <typename Entry>
struct LastPlaces
{
    std::map<const QObject *, Entry> live;
    std::vector<Entry> gone;
    QObject context; // ends the connections to the items with the entries

    // `item`'s entry, made (empty) the first time it is asked for.
    Entry &of(QQuickItem *item)
    {
        const auto [at, made] = live.try_emplace(item);
        if (made) {
            QObject::connect(item, &QObject::destroyed, &context, [this, item] {
                const auto found = live.find(item);
                if (found == live.end())
                    return;
                gone.push_back(std::move(found->second));
                live.erase(found);
            });
        }
        return at->second;
    }

    size_t count() const { return live.size() + gone.size(); }

    template <typename Function>
    void forEach(const Function &function) const
    {
        for (const auto &[item, entry] : live)
            function(entry);
        for (const Entry &entry : gone)
            function(entry);
    }
};

// Where the page showed pictures, gathered frame by frame.
struct PicturePlaces
{
    LastPlaces<QRect> rects;

    void gather(QQuickItem *item, QQuickItem *content)
    {
        if (qobject_cast<StorageAsyncImage *>(item)) {
            const QRect shown = shownRect(item, content).toRect();
            if (!shown.isEmpty())
                rects.of(item) = shown;
        }
        for (QQuickItem *child : item->childItems())
            gather(child, content);
    }

    QVariantList list() const
    {
        QVariantList out;
        rects.forEach([&out](const QRect &r) {
            if (!r.isEmpty())
                out.append(QRectF(r));
        });
        return out;
    }
};

// The texts the page showed on screen, gathered frame by frame: where each stood (in the
// coordinates of `content`, the part `view` of it on screen) and what it drew. A text made off
// screen is taken once it shows.
struct TextPlaces
{
    LastPlaces<QVariantMap> texts;

    void gather(QQuickItem *item, QQuickItem *content, const QRectF &view)
    {
        if (!item->isVisible())
            return;
        if (item->inherits("QQuickText")) {
            const QString text = item->property("text").toString();
            const QRectF shown = shownRect(item, content) & view;
            if (!text.isEmpty() && !shown.isEmpty()) {
                const QRectF place = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
                QVariantMap &entry = texts.of(item);
                entry = {{"x", place.x()}, {"y", place.y()}, {"width", place.width()}, {"height", place.height()}};
                for (const char *name : {"text", "textFormat", "font", "color", "wrapMode", "elide",
                                         "horizontalAlignment", "lineHeightMode", "lineHeight", "topPadding"})
                    entry.insert(QString::fromLatin1(name), item->property(name));
            }
        }
        for (QQuickItem *child : item->childItems())
            gather(child, content, view);
    }

    // The texts in bands of `band` px down the page, each band {top, texts} with its texts'
    // places measured from its top.
    QVariantList bands(double band) const
    {
        std::map<int, QVariantList> byBand;
        texts.forEach([&byBand, band](const QVariantMap &text) {
            if (text.isEmpty())
                return;
            const int index = int(text.value(QStringLiteral("y")).toDouble() / band);
            QVariantMap inBand = text;
            inBand.insert(QStringLiteral("y"), text.value(QStringLiteral("y")).toDouble() - index * band);
            byBand[index].append(inBand);
        });
        QVariantList out;
        for (const auto &[index, list] : byBand)
            out.append(QVariantMap{{QStringLiteral("top"), index * band}, {QStringLiteral("texts"), list}});
        return out;
    }
};

// The floor's pictures: flat tiles at the size asked for, made once per size.
class FloorTiles : public QQuickImageProvider
{
public:
    FloorTiles()
        : QQuickImageProvider(QQuickImageProvider::Image)
    {
    }

    QImage requestImage(const QString &id, QSize *size, const QSize &requested) override
    {
        const QSize tileSize = requested.isValid() ? requested : QSize(96, 72);
        QImage tile(tileSize, QImage::Format_RGB32);
        tile.fill(QColor::fromHsv(id.toInt() * 45 % 360, 90, 235));
        *size = tile.size();
        return tile;
    }
};

// The renderer's floor for the page: a page of the same size and height with a plain Image
// where the page showed each picture, and no text, scrolled the same way. With `texts` (as
// TextPlaces::bands lists them, a band a screen tall), a plain Text where the page showed each
// of its texts as well, those of a band shown while it is within a screen of the view (as the
// page makes its months).
ScrollBenchmark::Frames floorFrames(QQmlEngine &engine, const QSize &size, double contentHeight,
                                    const QVariantList &places, double seconds, ScrollBenchmark::Render render,
                                    const QVariantList &texts = {})
{
    if (!engine.imageProvider(QStringLiteral("floor")))
        engine.addImageProvider(QStringLiteral("floor"), new FloorTiles);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\n"
                      "Flickable { id: page; clip: true; pixelAligned: true; contentWidth: width; property var places: []\n"
                      "  property var texts: []\n"
                      "  Repeater { model: page.places\n"
                      "    Image { required property rect modelData; required property int index\n"
                      "      x: modelData.x; y: modelData.y; width: modelData.width; height: modelData.height\n"
                      "      sourceSize: Qt.size(width, height); source: \"image://floor/\" + index % 8 } }\n"
                      "  Repeater { model: page.texts\n"
                      "    Item { required property var modelData; y: modelData.top\n"
                      "      visible: y + height >= page.contentY - page.height && y <= page.contentY + 2 * page.height\n"
                      "      width: page.width; height: page.height\n"
                      "      Repeater { model: parent.modelData.texts\n"
                      "        Text { required property var modelData\n"
                      "          x: modelData.x; y: modelData.y; width: modelData.width; height: modelData.height\n"
                      "          text: modelData.text; textFormat: modelData.textFormat; font: modelData.font\n"
                      "          color: modelData.color; wrapMode: modelData.wrapMode; elide: modelData.elide\n"
                      "          horizontalAlignment: modelData.horizontalAlignment\n"
                      "          lineHeightMode: modelData.lineHeightMode; lineHeight: modelData.lineHeight\n"
                      "          topPadding: modelData.topPadding } } } } }\n",
                      QUrl(QStringLiteral("qrc:/bench/Floor.qml")));
    QQuickWindow window;
    window.resize(size);
    const std::unique_ptr<QObject> root = ScrollBenchmark::showIn(
        window, component,
        {{"places", places}, {"texts", texts}, {"contentHeight", contentHeight}, {"width", size.width()},
         {"height", size.height()}});
    auto *floor = qobject_cast<QQuickItem *>(root.get());
    if (!floor)
        return {};
    ScrollBenchmark::processFor(300);
    return ScrollBenchmark::scroll(window, floor, ScrollBenchmark::contentEnd(floor), scrollSpeed, seconds, {}, render);
}


// Makes what the page asked for until nothing is left to make (for a run under callgrind:
// `--toggle-collect=*makeAskedFor*` counts the making of the months alone).
struct OnDemand : QQmlIncubationController
{
};

Q_NEVER_INLINE int makeAskedFor(OnDemand &incubation)
{
    int rounds = 0;
    while (incubation.incubatingObjectCount() > 0) {
        incubation.incubateFor(1000);
        ++rounds;
    }
    return rounds;
}

// Handles events for `ms` milliseconds (`--toggle-collect=*letGoFor*` counts what the page does
// meanwhile: the months let go, the pictures shown, the draws).
Q_NEVER_INLINE void letGoFor(int ms)
{
    ScrollBenchmark::processFor(ms);
}

// Each month's loader under `timeline`, with the month it shows now (null when none).
std::vector<std::pair<QQuickItem *, QObject *>> monthLoadersIn(QQuickItem *timeline)
{
    std::vector<std::pair<QQuickItem *, QObject *>> monthLoaders;
    const std::function<void(QQuickItem *)> findLoaders = [&](QQuickItem *item) {
        if (item->objectName() == u"monthLoader")
            monthLoaders.emplace_back(item, item->property("item").value<QObject *>());
        for (QQuickItem *child : item->childItems())
            findLoaders(child);
    };
    findLoaders(timeline);
    return monthLoaders;
}

// "months": no scroll in real time. The page is moved down a screen at a time; after each move
// the months asked for are made at once, then the page handles its events for a while (under
// valgrind a frame's worth of time is not enough to make a month). Prints the months made and
// let go of, for instruction counts per month.
int walkMonths(QQmlEngine &engine, QQuickItem *timeline, QQuickItem *scroller)
{
    OnDemand incubation;
    engine.setIncubationController(&incubation);
    std::vector<std::pair<QQuickItem *, QObject *>> monthLoaders = monthLoadersIn(timeline);
    int made = 0;
    int gone = 0;
    const auto count = [&] {
        for (auto &[loader, shown] : monthLoaders) {
            QObject *month = loader->property("item").value<QObject *>();
            if (month != shown) {
                made += month != nullptr;
                gone += shown != nullptr;
            }
            shown = month;
        }
    };
    QElapsedTimer clock;
    clock.start();
    for (double y = 0;; y += scroller->height()) {
        const double end = scroller->property("contentHeight").toDouble() - scroller->height();
        scroller->setProperty("contentY", std::min(y, end));
        letGoFor(50);
        makeAskedFor(incubation);
        count();
        letGoFor(50);
        count();
        if (y >= end)
            break;
    }
    letGoFor(2000);
    count();
    std::printf("months made: %d, let go of: %d, in %.0f ms\n", made, gone, double(clock.nsecsElapsed()) / 1e6);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    FrameTrace::TracingApplication app(argc, argv);
    const double seconds = argc > 1 ? std::max(1.0, QString::fromLocal8Bit(argv[1]).toDouble()) : 30.0;
    // "grab" draws each frame with grabWindow() as well as the window's own update (two draws a
    // frame, as this benchmark measured before); by default the window's update alone draws it.
    const ScrollBenchmark::Render render = argc > 2 && QByteArray(argv[2]) == "grab" ? ScrollBenchmark::Render::Grab
                                                                                    : ScrollBenchmark::Render::Window;
    if (argc > 3)
        scrollSpeed = std::max(10.0, QString::fromLocal8Bit(argv[3]).toDouble());
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    ImageBackend backend;
    // The designs' picture addresses are made on this backend.
    qputenv("VORLA_BACKEND_URL", backend.server.fake->url().toEncoded());
    StorageImageLoader::Environment environment;
    environment.backend = [&backend] { return backend.client.get(); };
    environment.currentUserId = [] { return QString(); };
    StorageImageLoader::shared().setEnvironment(environment);

    LibraryStore library;
    QList<Sample> samples;
    for (int n = 0; n < referenceCount; ++n) {
        Sample sample;
        sample.id = id(4, n);
        sample.name = QStringLiteral("Reference %1").arg(n);
        sample.screenshotPath = QStringLiteral("u/r%1.png").arg(n);
        sample.createdAt = QDateTime(QDate(2025, 1, 1), QTime(12, 0), Qt::UTC).addSecs(qint64(n) * 3600);
        samples.append(sample);
    }
    library.setSamples(samples);
    VorlaProfile profile;
    profile.profileText = QStringLiteral("You favour calm, content-first screens.\n\n- Generous spacing\n- One accent");
    profile.generatedAt = QDateTime::currentDateTimeUtc().addDays(-2);
    library.setVorlaProfile(profile);
    ProfilePageStore store;
    store.setLibraryStore(&library);

    QQmlEngine engine;
    QmlEngineSetup::configure(engine);
    QQmlComponent component(&engine);
    component.setData("import Vorla.ProfileUi\nVorlaProfileView {}\n", QUrl(QStringLiteral("qrc:/bench/Profile.qml")));
    QQuickWindow window;
    // As in the app, whose windows the engine makes: what Loaders make asynchronously is made
    // between frames, in the time the window leaves.
    ScrollBenchmark::incubateAsTheApp(engine, window);
    window.resize(1280, 800);
    window.show();
    QElapsedTimer building;
    building.start();
    std::unique_ptr<QObject> page(component.createWithInitialProperties(
        {{"store", QVariant::fromValue(&store)}, {"parent", QVariant::fromValue(window.contentItem())}}));
    if (!page) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 2;
    }
    auto *pageItem = qobject_cast<QQuickItem *>(page.get());
    pageItem->setSize(window.size());
    ScrollBenchmark::processFor(300); // the page's own loads (the insights of the 300 references)
    store.setHistory(history());
    window.grabWindow();
    QQuickItem *timeline = ScrollBenchmark::findItem(window.contentItem(), QStringLiteral("timeline"));
    QQuickItem *scroller = ScrollBenchmark::findItem(window.contentItem(), QStringLiteral("profileScroller"));
    if (!timeline || !scroller) {
        std::fprintf(stderr, "the page shows no timeline\n");
        return 2;
    }
    timeline->setProperty("expanded", true);
    window.grabWindow();
    const double buildMs = double(building.nsecsElapsed()) / 1e6;
    // The pictures of the first screen come, and are drawn once before the scroll.
    int served = -1;
    while (served != backend.served) {
        served = backend.served;
        ScrollBenchmark::processFor(1000);
    }
    QElapsedTimer firstDraw;
    firstDraw.start();
    window.grabWindow();
    const double firstDrawMs = double(firstDraw.nsecsElapsed()) / 1e6;
    ScrollBenchmark::processFor(500);
    const int servedBefore = backend.served;

    if (argc > 1 && QByteArray(argv[1]) == "months")
        return walkMonths(engine, timeline, scroller);

    const double contentHeightBefore = scroller->property("contentHeight").toDouble();
    auto *content = scroller->property("contentItem").value<QQuickItem *>();
    PicturePlaces places;
    TextPlaces texts;
    // The months made during the scroll: a month's loader that shows one it did not show the
    // frame before.
    std::vector<std::pair<QQuickItem *, QObject *>> monthLoaders = monthLoadersIn(timeline);
    const auto monthsShownAtTheTop = std::count_if(monthLoaders.begin(), monthLoaders.end(),
                                                   [](const auto &loader) { return loader.second != nullptr; });
    int monthsMade = 0;
    // Frames that showed a month's place without the month (not made yet, or being let go).
    int framesWithAnEmptyPlace = 0;
    // To the end as it stands each frame: a month made below the view is taller than the guess
    // its place had, and the page ends further down once it is made.
    const ScrollBenchmark::Frames frames = ScrollBenchmark::scroll(
        window, scroller, ScrollBenchmark::contentEnd(scroller, &engine), scrollSpeed, seconds,
        [&] {
            places.gather(pageItem, content);
            texts.gather(pageItem, content,
                         QRectF(scroller->property("contentX").toReal(), scroller->property("contentY").toReal(),
                                scroller->width(), scroller->height()));
            const double top = scroller->property("contentY").toDouble();
            bool emptyPlace = false;
            for (auto &[loader, shown] : monthLoaders) {
                QObject *month = loader->property("item").value<QObject *>();
                if (month && month != shown)
                    ++monthsMade;
                shown = month;
                const QQuickItem *place = loader->parentItem();
                const double y = place->mapToItem(content, QPointF(0, 0)).y();
                if ((!month || !loader->isVisible()) && y < top + scroller->height() && y + place->height() > top)
                    emptyPlace = true;
            }
            framesWithAnEmptyPlace += emptyPlace;
        },
        render);
    const int thumbnails = backend.served - servedBefore;
    const double contentHeight = scroller->property("contentHeight").toDouble();
    // The months the view passed: those whose place began above the view's bottom at the end.
    const double viewBottom = frames.scrolled + scroller->height();
    const auto monthsPassed = std::count_if(monthLoaders.begin(), monthLoaders.end(), [&](const auto &loader) {
        return loader.first->mapToItem(content, QPointF(0, 0)).y() < viewBottom;
    });
    std::printf("%d pictures served before the scroll; the first draw with them took %.0f ms; %lld months made "
                "before the scroll, %d during it; the view passed %lld of %d months and showed a month's place "
                "without its month in %d frames (page %.0f px high, %.0f px before the scroll)\n",
                servedBefore, firstDrawMs, static_cast<long long>(monthsShownAtTheTop), monthsMade,
                static_cast<long long>(monthsPassed), monthCount, framesWithAnEmptyPlace, contentHeight,
                contentHeightBefore);
    page.reset();
    StorageImageLoader::shared().setEnvironment({});
    const ScrollBenchmark::Frames floor =
        floorFrames(engine, window.size(), contentHeight, places.list(), seconds, render);
    const ScrollBenchmark::Frames floorWithTexts =
        floorFrames(engine, window.size(), contentHeight, places.list(), seconds, render,
                    texts.bands(window.height()));

    std::printf("%d months expanded, %d references; page built in %.0f ms; scrolled %.0f px at %.0f px/s in %zu "
                "frames while %d thumbnails arrived\n",
                monthCount, referenceCount, buildMs, frames.scrolled, scrollSpeed, frames.ms.size(), thumbnails);
    frames.print();
    const double ratio = frames.quantile(0.5) / floor.quantile(0.5);
    const double p99Ratio = frames.quantile(0.99) / floor.quantile(0.99);
    std::printf("floor (%zu plain Image tiles where the pictures were, no text; scrolled %.0f px in %zu frames): ",
                places.rects.count(), floor.scrolled, floor.ms.size());
    floor.print();
    std::printf("page/floor: median %.2f×, p99 %.2f×\n", ratio, p99Ratio);
    const double textsRatio = frames.quantile(0.5) / floorWithTexts.quantile(0.5);
    const double textsP99Ratio = frames.quantile(0.99) / floorWithTexts.quantile(0.99);
    std::printf("floor with the page's %zu texts as plain Texts (scrolled %.0f px in %zu frames): ",
                texts.texts.count(), floorWithTexts.scrolled, floorWithTexts.ms.size());
    floorWithTexts.print();
    std::printf("page/that: median %.2f×, p99 %.2f×\n", textsRatio, textsP99Ratio);
    BenchmarkReport::anchor(QStringLiteral("bench_profile_page scroll floor"), floor.figure(),
                            QStringLiteral("the same page shape as plain Image tiles, no text"));
    BenchmarkReport::anchor(QStringLiteral("bench_profile_page scroll floor with texts"),
                            floorWithTexts.figure()
                                + QStringLiteral("; the page is %1× / %2× this (median / p99)")
                                      .arg(textsRatio, 0, 'f', 2)
                                      .arg(textsP99Ratio, 0, 'f', 2),
                            QStringLiteral("the floor plus each of the page's texts as a plain Text"));
    const bool met = frames.over() == 0 && ratio <= 1.3;
    BenchmarkReport::result(QStringLiteral("bench_profile_page scroll"),
                            frames.figure() + QStringLiteral("; %1× / %2× the floor (median / p99); page built in %3")
                                                  .arg(ratio, 0, 'f', 2)
                                                  .arg(p99Ratio, 0, 'f', 2)
                                                  .arg(BenchmarkReport::ms(buildMs)),
                            QStringLiteral("none over 16 ms, <= 1.3× the floor"), met);
    return met ? 0 : 1;
}
