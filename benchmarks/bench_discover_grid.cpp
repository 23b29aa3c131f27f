// The discover page's grid of 600 designs, one in four a screen recording with a looping
// preview.
//
//   bench_discover_grid [seconds]
//
// The page is loaded with all twenty pages of designs, then its grid is scrolled from top to
// bottom at 4,400 px/s, 60 frames a second in real time, under its own Xvfb (package xvfb)
// with the software renderer. A loopback backend on a thread of its own serves the pictures and,
// for the previews, a two-second clip made with ffmpeg (without ffmpeg the previews fail and
// only the posters show). Prints the tiles ready on screen (their picture shown) per frame, the
// longest frame (target <= 32 ms) and the most preview players alive at once (target <= 6);
// then, in the same run, the floor: the same cells showing plain Image tiles of the artwork's
// size and no text, scrolled the same way, and the grid's ratio to it.
//
// Build in Release.
#include "BackendClient.h"
#include "BenchmarkReport.h"
#include "DiscoverService.h"
#include "DiscoverStore.h"
#include "MemorySessionStorage.h"
#include "QmlEngineSetup.h"
#include "ScrollBenchmark.h"
#include "StorageImageLoader.h"
#include "SystemClock.h"
#include "XvfbServer.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int designCount = 600;
constexpr double scrollSpeed = 4400; // px/s
constexpr double frameTargetMs = 32;
constexpr int playerTarget = 6;

QString uuid(int n)
{
    return QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

DiscoverItem design(int n)
{
    QJsonObject object{{"id", uuid(n)},
                       {"name", QStringLiteral("Design %1").arg(n)},
                       {"screenshot_path", QStringLiteral("u/%1.png").arg(n)},
                       {"category_name", "Cards"},
                       {"author_display_name", QStringLiteral("Member %1").arg(n % 40)},
                       {"author_avatar_path", QStringLiteral("a/%1.png").arg(n % 40)}};
    if (n % 4 == 0)
        object.insert("motion", QJsonObject{{"width", 720}, {"height", 1280}});
    return *DiscoverItem::fromJson(object);
}

// Every page of the feed at once, thirty designs each.
class AllDesigns final : public DiscoverService
{
public:
    AllDesigns()
        : DiscoverService(nullptr, nullptr, QUrl())
    {
    }

    QCoro::Task<Result<Page>> feed(int offset, CancelToken) override
    {
        Page page;
        for (int n = offset; n < std::min(designCount, offset + pageSize); ++n)
            page.items.append(design(n));
        page.hasMore = offset + pageSize < designCount;
        co_return page;
    }

    QCoro::Task<Result<Page>> search(QString, DiscoverSort::Value, bool, int offset, CancelToken) override
    {
        Result<Page> page = co_await feed(offset, {});
        co_return page;
    }
};

// A two-second upright clip, H.264 in MP4; empty when ffmpeg cannot make it.
QByteArray clip(const QString &folder)
{
    const QString file = folder + QStringLiteral("/clip.mp4");
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=360x640:rate=30", "-t", "2",
                  "-pix_fmt", "yuv420p", "-c:v", "libx264", "-movflags", "+faststart", file});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        return {};
    QFile out(file);
    return out.open(QIODevice::ReadOnly) ? out.readAll() : QByteArray();
}

struct Backend
{
    explicit Backend(QByteArray video)
        : server([video, images = ScrollBenchmark::screenshots()](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
            ScriptedResponse answer = ScriptedResponse::empty(200);
            if (r.path.startsWith(QLatin1String("/api/motion/")) && r.rawQuery.contains(QLatin1String("kind=preview"))) {
                if (video.isEmpty())
                    return ScriptedResponse::empty(404);
                answer.body = video;
                return answer.withHeader("Content-Type", "video/mp4");
            }
            answer.body = images.at(qHash(r.path) % images.size());
            return answer.withHeader("Content-Type", "image/png");
        })
    {
        ServiceEndpoints endpoints;
        endpoints.backendProjectURL = server.fake->url();
        endpoints.backendAnonKey = QStringLiteral("anon-key-for-benchmarks");
        BackendOptions options;
        options.autoRefreshToken = false;
        client = std::make_unique<BackendClient>(endpoints, std::make_shared<MemorySessionStorage>(), options);
    }
    ~Backend() { client.reset(); }

    ScrollBenchmark::ThreadedFakeBackend server;
    std::unique_ptr<BackendClient> client;
};

struct OnScreen
{
    int tiles = 0;
    int ready = 0;
    int players = 0;
};

// Tiles inside the window and those whose picture shows; preview players alive anywhere.
void count(QQuickItem *item, const QRectF &window, OnScreen &screen)
{
    if (item->objectName() == QLatin1String("motionPreview") && item->property("item").value<QObject *>())
        ++screen.players;
    if (item->objectName().startsWith(QLatin1String("discoverTile-")) && item->isVisible()) {
        const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        if (box.intersects(window)) {
            ++screen.tiles;
            const QQuickItem *still = ScrollBenchmark::findItem(item, QStringLiteral("still"));
            if (still && still->property("phase").toInt() == 1)
                ++screen.ready;
        }
    }
    for (QQuickItem *child : item->childItems())
        count(child, window, screen);
}

int run(double seconds)
{
    XvfbServer xvfb({QSize(1280, 800)});
    if (!xvfb.start()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 2;
    }
    xvfb.useForApplication();
    int argc = 1;
    char name[] = "bench_discover_grid";
    char *argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);

    QTemporaryDir folder;
    const QByteArray video = clip(folder.path());
    Backend backend(video);
    qputenv("VORLA_BACKEND_URL", backend.server.fake->url().toEncoded());
    qputenv("VORLA_WEB_HOST", backend.server.fake->url().toEncoded());
    StorageImageLoader::Environment environment;
    environment.backend = [&backend] { return backend.client.get(); };
    environment.currentUserId = [] { return QString(); };
    StorageImageLoader::shared().setEnvironment(environment);

    AllDesigns service;
    SystemClock clock;
    DiscoverStore store(&service, &clock);
    QCoro::waitFor(store.load());
    while (store.hasMore())
        QCoro::waitFor(store.loadMore());

    QQmlEngine engine;
    QmlEngineSetup::configure(engine);
    QQmlComponent component(&engine);
    component.setData("import Vorla.Community\nDiscoverView { width: 1280; height: 800 }\n",
                      QUrl(QStringLiteral("qrc:/bench/Discover.qml")));
    QQuickWindow window;
    window.resize(1280, 800);
    const std::unique_ptr<QObject> page = ScrollBenchmark::showIn(window, component, {{"store", QVariant::fromValue(&store)}});
    if (!page)
        return 2;
    QQuickItem *grid = ScrollBenchmark::findItem(window.contentItem(), QStringLiteral("discoverGrid"));
    if (!grid) {
        std::fprintf(stderr, "no grid\n");
        return 2;
    }
    ScrollBenchmark::processFor(1000); // the first screen's pictures and players

    const QRectF screen(0, 0, window.width(), window.height());
    std::vector<double> readiness;
    int mostPlayers = 0;
    const double start = grid->property("contentY").toDouble();
    const double end = grid->property("contentHeight").toDouble() + grid->property("originY").toDouble() - grid->height();
    grid->setProperty("contentY", start);
    const ScrollBenchmark::Frames frames = ScrollBenchmark::scroll(window, grid, end, scrollSpeed, seconds, [&] {
        OnScreen now;
        count(window.contentItem(), screen, now);
        readiness.push_back(now.tiles > 0 ? double(now.ready) / now.tiles : 1.0);
        mostPlayers = std::max(mostPlayers, now.players);
    });
    double readySum = 0;
    for (double r : readiness)
        readySum += r;
    const double meanReady = readiness.empty() ? 1.0 : readySum / double(readiness.size());
    const auto fullyReady = std::count_if(readiness.begin(), readiness.end(), [](double r) { return r >= 1.0; });
    std::printf("%d designs (%d with a preview%s), grid of %.0f px scrolled %.0f px at %.0f px/s in %zu frames\n",
                int(store.items().size()), designCount / 4, video.isEmpty() ? ", no ffmpeg: previews fail" : "",
                grid->property("contentHeight").toDouble(), frames.scrolled, scrollSpeed, frames.ms.size());
    std::printf("tiles ready on screen: %.0f %% on average, every tile in %lld of %zu frames; at most %d players alive\n",
                meanReady * 100, static_cast<long long>(fullyReady), readiness.size(), mostPlayers);
    frames.print();
    const ScrollBenchmark::Frames floor = ScrollBenchmark::floorFrames(
        engine, grid, window.size(), QSizeF(page->property("tileWidth").toDouble(), page->property("tileWidth").toDouble() / 1.18),
        int(store.items().size()), scrollSpeed, seconds);
    std::printf("floor (plain Image tiles, no text): %s\n", qPrintable(floor.figure()));

    const bool framesMet = frames.longestMs <= frameTargetMs;
    const bool playersMet = mostPlayers <= playerTarget;
    BenchmarkReport::anchor(QStringLiteral("bench_discover_grid scroll floor"), floor.figure(),
                            QStringLiteral("the same cells as plain Image tiles, no text"));
    BenchmarkReport::result(QStringLiteral("bench_discover_grid scroll"), ScrollBenchmark::withFloor(frames, floor),
                            QStringLiteral("longest <= 32 ms"), framesMet);
    BenchmarkReport::result(QStringLiteral("bench_discover_grid players"),
                            QStringLiteral("at most %1 alive").arg(mostPlayers), QStringLiteral("<= 6"), playersMet);
    BenchmarkReport::figure(QStringLiteral("bench_discover_grid tiles ready"),
                            QStringLiteral("%1 % on average, all in %2 of %3 frames")
                                .arg(qRound(meanReady * 100))
                                .arg(fullyReady)
                                .arg(readiness.size()));
    StorageImageLoader::shared().setEnvironment({});
    return framesMet && playersMet ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    const double seconds = argc > 1 ? std::max(1.0, QString::fromLocal8Bit(argv[1]).toDouble()) : 60.0;
    return run(seconds);
}
