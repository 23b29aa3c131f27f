// The collections grid and the library sidebar's counts.
//
//   QT_QPA_PLATFORM=offscreen bench_collections_grid [seconds] [px/s]
//
// A slower speed suits a run under valgrind, which slows the frames but not the clock the
// scroll follows: at 4,400 px/s the grid would jump a screen or more each frame.
//
// 1. The collections grid of 1,000 collections, each with a cover and three previews, scrolled
//    from top to bottom at 4,400 px/s, 60 frames a second in real time, with the software
//    renderer. The backend answers each card's previews 30 ms after it is asked, from a thread
//    of its own, and serves the pictures from the same loopback server: a stored screenshot
//    (1280 × 800 PNG) at its object's address, and at a render address the screenshot made at
//    the asked size, as the storage server does (each size of each picture made once, as the
//    server keeps what it made) (target: no GUI-thread frame over 16 ms). Prints the previews
//    asked for and applied to a card, the pictures asked for by kind, and then, in the same run,
//    the floor: the same cells as plain Image tiles of the preview's size, no text.
// 2. The sidebar's three counts over a library of 10,000 designs, after one design changed
//    (target: <= 2 ms).
//
// Build in Release.
#include "BackendClient.h"
#include "BenchmarkReport.h"
#include "CollectionService.h"
#include "LibraryStore.h"
#include "MemorySessionStorage.h"
#include "QmlEngineSetup.h"
#include "ScrollBenchmark.h"
#include "SidebarModel.h"
#include "StorageImageLoader.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <tuple>
#include <vector>

namespace {

constexpr int collectionCount = 1000;
constexpr int previewDelayMs = 30;
double scrollSpeed = 4400; // px/s; slower under valgrind (the second argument)
constexpr int libraryCount = 10000;
constexpr double countsTargetMs = 2;

const QString userId = QStringLiteral("1A2B3C4D-0000-4000-8000-00000000000A");

QString uuid(int group, int n)
{
    return QStringLiteral("00000000-0000-4000-%1-%2").arg(8000 + group).arg(n, 12, 10, QLatin1Char('0'));
}

// The page of collections the query asks for ("offset", "limit").
QByteArray collectionRows(const QUrlQuery &query)
{
    const int offset = query.queryItemValue(QStringLiteral("offset")).toInt();
    const int limit = query.hasQueryItem(QStringLiteral("limit")) ? query.queryItemValue(QStringLiteral("limit")).toInt()
                                                                    : collectionCount;
    QJsonArray rows;
    for (int n = offset; n < std::min(collectionCount, offset + limit); ++n) {
        rows.append(QJsonObject{{"id", uuid(1, n)},
                                {"user_id", userId},
                                {"name", QStringLiteral("Collection %1").arg(n)},
                                {"slug", QStringLiteral("collection-%1").arg(n)},
                                {"is_public", n % 2 == 0},
                                {"item_count", 3 + n % 40},
                                {"last_activity_at", "2025-12-30T10:00:00.000Z"},
                                {"cover_sample", QJsonObject{{"id", uuid(2, n)}, {"screenshot_path", QStringLiteral("c/%1.png").arg(n)}}}});
    }
    return QJsonDocument(rows).toJson(QJsonDocument::Compact);
}

QByteArray previewRows(const QString &query)
{
    const qsizetype at = query.lastIndexOf(QLatin1Char('-'));
    const QString tail = at >= 0 ? query.mid(at + 1).left(12) : QString();
    QJsonArray rows;
    for (int i = 0; i < 3; ++i)
        rows.append(QJsonObject{{"samples", QJsonObject{{"screenshot_path", QStringLiteral("p/%1-%2.png").arg(tail).arg(i)}}}});
    return QJsonDocument(rows).toJson(QJsonDocument::Compact);
}

// The stored screenshots and the renditions of them the storage server made so far, by
// picture and size ("width" and "height", cut from the middle as "resize=cover" asks).
class Pictures
{
public:
    QByteArray stored(int n) const { return m_stored.at(n % m_stored.size()); }
    QByteArray rendered(int n, const QUrlQuery &query)
    {
        const QSize size(query.queryItemValue(QStringLiteral("width")).toInt(),
                         query.queryItemValue(QStringLiteral("height")).toInt());
        const int picture = n % m_stored.size();
        const QMutexLocker lock(&m_mutex);
        QByteArray &made = m_rendered[{picture, size.width(), size.height()}];
        if (made.isEmpty()) {
            const QImage scaled = QImage::fromData(m_stored.at(picture))
                                      .scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            made = TestImages::png(scaled.copy((scaled.width() - size.width()) / 2,
                                               (scaled.height() - size.height()) / 2, size.width(), size.height()));
        }
        return made;
    }

private:
    const QList<QByteArray> m_stored = ScrollBenchmark::screenshots();
    QMutex m_mutex;
    std::map<std::tuple<int, int, int>, QByteArray> m_rendered;
};

// A loopback backend on a thread of its own: the collections at once, each card's previews
// after 30 ms, and pictures.
struct CollectionsBackend
{
    CollectionsBackend()
        : server([this](const RecordedRequest &r)
                     -> std::optional<ScriptedResponse> {
            if (r.path == QLatin1String("/rest/v1/collections")) {
                ScriptedResponse list = ScriptedResponse::empty(200);
                list.body = collectionRows(r.query);
                return list.withHeader("Content-Type", "application/json");
            }
            if (r.path == QLatin1String("/rest/v1/collection_items")) {
                ++previewsAsked;
                ScriptedResponse previews = ScriptedResponse::empty(200);
                previews.body = previewRows(r.rawQuery);
                previews.withHeader("Content-Type", "application/json");
                // Every answer waits the same time, so the oldest held request is this one.
                QTimer::singleShot(previewDelayMs, server.fake, [this, previews] {
                    server.fake->answerHeld(previews);
                    ++previewsAnswered;
                });
                return std::nullopt;
            }
            ScriptedResponse png = ScriptedResponse::empty(200);
            if (r.path.startsWith(QLatin1String("/storage/v1/render/image/public/"))) {
                png.body = images.rendered(renditionsAsked++, r.query);
            } else {
                png.body = images.stored(storedAsked++);
            }
            return png.withHeader("Content-Type", "image/png");
        })
    {
        ServiceEndpoints endpoints;
        endpoints.backendProjectURL = server.fake->url();
        endpoints.backendAnonKey = QStringLiteral("anon-key-for-benchmarks");
        auto storage = std::make_shared<MemorySessionStorage>();
        const qint64 expiresAt = QDateTime::currentSecsSinceEpoch() + 3600;
        storage->values.insert(
            QStringLiteral("supabase.auth.token"),
            QJsonDocument(QJsonObject{{"access_token", "jwt-bench"}, {"refresh_token", "refresh-bench"},
                                      {"token_type", "bearer"}, {"expires_in", 3600}, {"expires_at", expiresAt},
                                      {"user", QJsonObject{{"id", userId.toLower()}, {"email", "bench@example.com"}}}})
                .toJson());
        BackendOptions options;
        options.autoRefreshToken = false;
        client = std::make_unique<BackendClient>(endpoints, storage, options);
    }
    ~CollectionsBackend() { client.reset(); }

    std::atomic<int> previewsAsked{0};
    std::atomic<int> previewsAnswered{0};
    std::atomic<int> storedAsked{0};
    std::atomic<int> renditionsAsked{0};
    Pictures images;
    ScrollBenchmark::ThreadedFakeBackend server;
    std::unique_ptr<BackendClient> client;
};

// Cards on screen whose mosaic shows the previews (not the cover alone).
int cardsWithPreviews(QQuickItem *item)
{
    int count = 0;
    if (item->objectName().startsWith(QLatin1String("collectionCard-"))) {
        const QObject *card = item->property("contentItem").value<QObject *>();
        const QObject *board = card ? card->property("controller").value<QObject *>() : nullptr;
        if (board && board->property("previewPaths").toStringList().size() == 3)
            ++count;
    }
    for (QQuickItem *child : item->childItems())
        count += cardsWithPreviews(child);
    return count;
}

QQuickItem *firstCard(QQuickItem *item)
{
    if (item->objectName().startsWith(QLatin1String("collectionCard-")))
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *card = firstCard(child))
            return card;
    }
    return nullptr;
}

int scrollGrid(double seconds)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    CollectionsBackend backend;
    qputenv("VORLA_BACKEND_URL", backend.server.fake->url().toEncoded());
    StorageImageLoader::Environment environment;
    environment.backend = [&backend] { return backend.client.get(); };
    environment.currentUserId = [] { return QString(); };
    StorageImageLoader::shared().setEnvironment(environment);
    CollectionService collections(*backend.client);

    QQmlEngine engine;
    QmlEngineSetup::configure(engine);
    QQmlComponent component(&engine);
    component.setData("import Vorla.CollectionsUi\nLibraryCollectionsView {}\n", QUrl(QStringLiteral("qrc:/bench/Grid.qml")));
    QQuickWindow window;
    ScrollBenchmark::incubateAsTheApp(engine, window); // as the app's engine does
    window.resize(1280, 800);
    window.show();
    std::unique_ptr<QObject> page(component.createWithInitialProperties(
        {{"collectionService", QVariant::fromValue(&collections)}, {"parent", QVariant::fromValue(window.contentItem())}}));
    if (!page) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 2;
    }
    qobject_cast<QQuickItem *>(page.get())->setSize(window.size());
    QQuickItem *grid = nullptr;
    QElapsedTimer loading;
    loading.start();
    while (!grid && loading.elapsed() < 10000) {
        ScrollBenchmark::processFor(50);
        grid = ScrollBenchmark::findItem(window.contentItem(), QStringLiteral("collectionCards"));
        if (grid && !grid->isVisible())
            grid = nullptr;
    }
    if (!grid) {
        const QObject *model = page->property("controller").value<QObject *>();
        std::fprintf(stderr, "the grid never showed (state %s, %s)\n",
                     qPrintable(model ? model->property("state").toString() : QString()),
                     qPrintable(model ? model->property("loadError").toString() : QString()));
        return 2;
    }
    window.grabWindow();
    ScrollBenchmark::processFor(500); // the first screen's previews and pictures
    const int askedBefore = backend.previewsAsked;
    const double end = grid->property("contentHeight").toDouble() - grid->height();
    const ScrollBenchmark::Frames frames = ScrollBenchmark::scroll(window, grid, end, scrollSpeed, seconds);
    const int asked = backend.previewsAsked - askedBefore;
    const int answered = backend.previewsAnswered;
    ScrollBenchmark::processFor(300);
    const int shown = cardsWithPreviews(window.contentItem());
    std::printf("%d collections, grid of %.0f px scrolled %.0f px at %.0f px/s in %zu frames\n", collectionCount,
                grid->property("contentHeight").toDouble(), frames.scrolled, scrollSpeed, frames.ms.size());
    std::printf("previews: %d asked for during the scroll (%d before), %d answered in all; at the end %d cards on "
                "screen show theirs\n",
                asked, askedBefore, answered, shown);
    std::printf("pictures asked for in all: %d stored screenshots, %d renditions\n", int(backend.storedAsked),
                int(backend.renditionsAsked));
    frames.print();
    const QQuickItem *card = firstCard(window.contentItem());
    const double side = card ? card->width() : 0;
    const ScrollBenchmark::Frames floor = ScrollBenchmark::floorFrames(
        engine, grid, window.size(), QSizeF(side, side), grid->property("tileCount").toInt(), scrollSpeed, seconds);
    std::printf("floor (plain Image tiles, no text): %s\n", qPrintable(floor.figure()));
    page.reset();
    StorageImageLoader::shared().setEnvironment({});
    BenchmarkReport::anchor(QStringLiteral("bench_collections_grid scroll floor"), floor.figure(),
                            QStringLiteral("the same cells as plain Image tiles, no text"));
    BenchmarkReport::result(QStringLiteral("bench_collections_grid scroll"), ScrollBenchmark::withFloor(frames, floor),
                            QStringLiteral("none over 16 ms"), frames.over() == 0);
    BenchmarkReport::figure(QStringLiteral("bench_collections_grid previews"),
                            QStringLiteral("%1 asked for while scrolling, %2 answered, %3 on screen at the end")
                                .arg(asked)
                                .arg(answered)
                                .arg(shown));
    return frames.over() == 0 ? 0 : 1;
}

bool sidebarCounts()
{
    LibraryStore store;
    QList<Sample> samples;
    samples.reserve(libraryCount);
    for (int n = 0; n < libraryCount; ++n) {
        Sample s;
        s.id = QUuid(uuid(3, n));
        s.name = QStringLiteral("Design %1").arg(n);
        s.isFavorite = n % 7 == 0;
        s.isArchived = n % 19 == 0;
        s.createdAt = QDateTime(QDate(2025, 1, 1), QTime(12, 0), Qt::UTC).addSecs(qint64(n) * 60);
        samples.append(s);
    }
    store.setSamples(samples);
    SidebarModel sidebar;
    sidebar.setNotifications(nullptr);
    sidebar.setLibraryStore(&store);
    std::vector<double> ms;
    int checksum = 0;
    for (int run = 0; run < 50; ++run) {
        Sample changed = samples.at(run * 97);
        changed.isFavorite = !changed.isFavorite;
        store.upsertSample(changed);
        QElapsedTimer timer;
        timer.start();
        checksum += sidebar.favoritesCount() + sidebar.archivedCount() + sidebar.allSavesCount();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    const double worst = ms.back();
    std::printf("sidebar counts over %d designs: median %.3f ms, worst %.3f ms (checksum %d)\n", libraryCount, median,
                worst, checksum);
    BenchmarkReport::result(QStringLiteral("bench_collections_grid sidebar counts"),
                            QStringLiteral("median %1, worst %2 over %3 designs")
                                .arg(BenchmarkReport::ms(median), BenchmarkReport::ms(worst))
                                .arg(libraryCount),
                            QStringLiteral("<= 2 ms"), worst <= countsTargetMs);
    return worst <= countsTargetMs;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const double seconds = argc > 1 ? std::max(1.0, QString::fromLocal8Bit(argv[1]).toDouble()) : 30.0;
    if (argc > 2)
        scrollSpeed = std::max(10.0, QString::fromLocal8Bit(argv[2]).toDouble());
    const bool countsMet = sidebarCounts();
    const int scrolled = scrollGrid(seconds);
    return scrolled == 0 && countsMet ? 0 : 1;
}
