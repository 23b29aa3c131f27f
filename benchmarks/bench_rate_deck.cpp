// The rate page's deck with 100 designs whose screenshots are 2880 × 1800 PNGs.
//
//   bench_rate_deck [grab]
//                      rates the 100 cards as the deck serves them (20 at a time) (each one comes on top: the rating, the next card's
//                      card-size screenshot from the cache, the look-ahead prefetch of the three
//                      after it), then shows the view that ends the deck for 20 frames, and
//                      drags each of the first 20 cards across 30 frames.
//                      Target: no GUI-thread frame over 16 ms.
//
// Build in Release; run with QT_QPA_PLATFORM=offscreen. The fake backend answers from a thread
// of its own, as a remote one would; screenshots arrive and are decoded while the deck runs. A
// frame is the step (a rating or one drag move) and the window's render with the software
// renderer, plus every event the GUI thread handled before the next frame was due (finished
// downloads, decoded images shown, saves returning). The window draws each frame as on screen
// (WindowFrame::draw); "grab" draws it with grabWindow() instead, as this benchmark did before,
// which also copies the whole window into memory of its own every frame.
#include "BackendClient.h"
#include "BenchmarkReport.h"
#include "FakeBackendSession.h"
#include "FrameTrace.h"
#include "ManualClock.h"
#include "MemorySessionStorage.h"
#include "NotificationCenter.h"
#include "QmlEngineSetup.h"
#include "RateStore.h"
#include "RatingService.h"
#include "StorageImageLoader.h"
#include "SwipeCardController.h"
#include "ScrollBenchmark.h"
#include "UserDefaults.h"
#include "WindowFrame.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int designCount = 100;
using ScrollBenchmark::frameBudgetMs;
using ScrollBenchmark::frameNs;
using TestImages::png;
const QString userId = QStringLiteral("1A2B3C4D-0000-4000-8000-00000000000A");
const QString otherUser = QStringLiteral("2B3C4D5E-0000-4000-8000-00000000000B");

QString designId(int n)
{
    return QStringLiteral("00000000-0000-4000-9000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

QJsonArray designRows()
{
    QJsonArray rows;
    for (int n = 0; n < designCount; ++n)
        rows.append(QJsonObject{{"id", designId(n)}, {"user_id", otherUser}, {"name", QStringLiteral("Design %1").arg(n)},
                                {"screenshot_path", QStringLiteral("d/%1.png").arg(n)},
                                {"profiles", QJsonObject{{"username", "bea"}}}});
    return rows;
}

// A screenshot-sized PNG (2880 × 1800) in one of a few colours.
QList<QByteArray> screenshots()
{
    QList<QByteArray> out;
    for (int hue = 0; hue < 360; hue += 60) {
        QImage image(2880, 1800, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(hue, 70, 240));
        QPainter p(&image);
        p.fillRect(0, 0, 2880, 160, QColor::fromHsv(hue, 160, 90));
        for (int row = 0; row < 6; ++row)
            p.fillRect(240, 320 + row * 230, 2400, 160, Qt::white);
        p.end();
        out.append(png(image));
    }
    return out;
}

// What the backend stores: the designs rated so far. Written and read on the backend's thread.
struct Stored
{
    QJsonArray ratedRows;
};

// The designs (one page of all 100), the stored ratings, the count, and the screenshots.
std::optional<ScriptedResponse> answer(const RecordedRequest &r, const QList<QByteArray> &images, Stored &stored)
{
    if (r.path.startsWith(QStringLiteral("/storage/v1/object/"))) {
        ScriptedResponse png = ScriptedResponse::empty(200);
        png.body = images.at(qHash(r.path) % images.size());
        return png.withHeader("Content-Type", "image/png");
    }
    if (r.path == QStringLiteral("/rest/v1/samples"))
        return ScriptedResponse::json(designRows());
    if (r.path == QStringLiteral("/rest/v1/design_ratings") && r.method == QStringLiteral("POST")) {
        const QJsonObject body = r.json().toObject();
        stored.ratedRows.append(QJsonObject{{"id", body.value("id")}, {"sample_id", body.value("sample_id")}});
        return ScriptedResponse::json(QJsonObject{{"id", body.value("id")}, {"user_id", body.value("user_id")},
                                                  {"sample_id", body.value("sample_id")}, {"rating", body.value("rating")}},
                                      201);
    }
    if (r.method == QStringLiteral("HEAD"))
        return ScriptedResponse::empty(200).withHeader("Content-Range", "*/7");
    if (r.path == QStringLiteral("/rest/v1/design_ratings") && r.query.queryItemValue("offset") == QStringLiteral("0"))
        return ScriptedResponse::json(stored.ratedRows); // fewer than a page: one read
    return ScriptedResponse::json(QJsonArray());
}

QCoro::Task<> loadIntoCache(QUrl url, int maxPixelSize)
{
    QCoro::Task<StorageImageResult> load = StorageImageLoader::shared().image(url, maxPixelSize);
    co_await std::move(load);
}

// A client of the fake backend, signed in as `userId`.
struct RemoteClient
{
    explicit RemoteClient(const QUrl &url)
    {
        auto storage = std::make_shared<MemorySessionStorage>();
        storage->values.insert(QStringLiteral("supabase.auth.token"),
                               QJsonDocument(FakeBackendSession::sessionJson(userId, clock.now().toSecsSinceEpoch() + 3600))
                                   .toJson());
        ServiceEndpoints endpoints;
        endpoints.backendProjectURL = url;
        endpoints.backendAnonKey = QStringLiteral("anon-key-for-benchmarks");
        BackendOptions options;
        options.clock = &clock;
        options.autoRefreshToken = false;
        client = std::make_unique<BackendClient>(endpoints, storage, options);
    }

    ManualClock clock;
    std::unique_ptr<BackendClient> client;
};

// GUI-thread time per frame: the step and the render, then whatever arrives until the next
// frame is due.
struct Frames
{
    std::vector<double> ms;
    QElapsedTimer clock;
    FrameTrace trace;

    bool grab = false;

    explicit Frames(const char *what, bool grab)
        : trace(what)
        , grab(grab)
    {
        clock.start();
    }

    void frame(QQuickWindow &window, const std::function<void()> &step)
    {
        const qint64 start = clock.nsecsElapsed();
        trace.begin();
        QElapsedTimer work;
        work.start();
        step();
        trace.mark("the step");
        QCoreApplication::processEvents();
        trace.mark("the events before the render");
        if (grab)
            window.grabWindow();
        else
            WindowFrame::draw(window);
        trace.mark("the render");
        qint64 busy = work.nsecsElapsed();
        while (clock.nsecsElapsed() < start + frameNs) {
            work.restart();
            QCoreApplication::processEvents();
            const qint64 spent = work.nsecsElapsed();
            busy += spent;
            if (spent < 50'000)
                QThread::usleep(300);
        }
        ms.push_back(double(busy) / 1e6);
        trace.end(double(busy) / 1e6);
    }

    void report(const char *what) const
    {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        const auto over = std::count_if(ms.begin(), ms.end(), [](double v) { return v > frameBudgetMs; });
        std::printf("%s: %zu frames, median %.2f ms, p99 %.2f ms, longest %.2f ms; %lld over %.0f ms\n", what,
                    sorted.size(), sorted[sorted.size() / 2], sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)],
                    sorted.back(), static_cast<long long>(over), frameBudgetMs);
    }

    // "p99 9.10 ms, longest 14.2 ms; 0 of 2100 frames over 16 ms"
    QString figure() const
    {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return QStringLiteral("p99 %1, longest %2; %3 of %4 frames over 16 ms")
            .arg(BenchmarkReport::ms(sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)]),
                 BenchmarkReport::ms(sorted.back()))
            .arg(over())
            .arg(sorted.size());
    }

    long long over() const
    {
        return std::count_if(ms.begin(), ms.end(), [](double v) { return v > frameBudgetMs; });
    }
};

int run(bool grab)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    const QList<QByteArray> images = screenshots();
    auto stored = std::make_shared<Stored>();
    ScrollBenchmark::ThreadedFakeBackend server([images, stored](const RecordedRequest &r) { return answer(r, images, *stored); });
    RemoteClient backend(server.fake->url());
    StorageImageLoader::Environment environment;
    environment.backend = [&backend] { return backend.client.get(); };
    environment.currentUserId = [] { return userId.toLower(); };
    StorageImageLoader::shared().setEnvironment(environment);

    QTemporaryDir home;
    UserDefaults defaults(home.filePath(QStringLiteral("defaults.ini")));
    defaults.setBool(RateStore::welcomeKey, true);
    defaults.setBool(RateStore::tutorialKey, true);
    NotificationCenter notifications;
    RatingService ratings(*backend.client);
    RateStore::Services services;
    services.ratings = &ratings;
    services.clock = &backend.clock;
    services.defaults = &defaults;
    services.notifications = &notifications;
    services.loadImage = loadIntoCache;
    RateStore store(services);
    store.setReduceMotion(true); // each rating brings the next card at once

    QQmlEngine engine;
    QmlEngineSetup::configure(engine);
    QQmlComponent component(&engine);
    component.setData("import Vorla.Rating\nRateView {}\n", QUrl(QStringLiteral("qrc:/bench/Rate.qml")));
    QQuickWindow window;
    ScrollBenchmark::incubateAsTheApp(engine, window); // as the app's engine does
    window.resize(1200, 860);
    window.show();
    QElapsedTimer loadTimer;
    loadTimer.start();
    std::unique_ptr<QObject> page(component.createWithInitialProperties(
        {{"store", QVariant::fromValue(&store)}, {"parent", QVariant::fromValue(window.contentItem())}}));
    if (!page) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 2;
    }
    qobject_cast<QQuickItem *>(page.get())->setSize(window.size());
    while (store.isLoading() && loadTimer.elapsed() < 30'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!store.hasCard()) {
        std::fprintf(stderr, "the deck did not load\n");
        return 2;
    }
    std::printf("loaded %d designs with the top card's screenshot in %lld ms\n", store.candidateCount(),
                static_cast<long long>(loadTimer.elapsed()));

    Frames drag("drag", grab);
    Frames rating("rating", grab);
    int card = 0;
    for (; card < designCount && store.hasCard(); ++card) {
        if (card < 20) {
            QQuickItem *top = ScrollBenchmark::findItem(window.contentItem(), QStringLiteral("topCard"));
            auto *controller = top ? top->property("controller").value<SwipeCardController *>() : nullptr;
            for (int step = 1; controller && step <= 30; ++step)
                drag.frame(window, [controller, step] { controller->dragChanged(QPointF(step * 3, -step)); });
            if (controller)
                drag.frame(window, [controller] { controller->dragEnded(QPointF(90, -30)); }); // snaps back
        }
        // Each card gets the time a person would take to look at it: its image arrives meanwhile.
        for (int idle = 0; idle < 20; ++idle)
            rating.frame(window, [] {});
        rating.frame(window, [&store, card] {
            store.requestSwipe(card % 3 == 0 ? SwipeDirection::Left : SwipeDirection::Right);
        });
    }
    // What the last rating leaves for later (the deck it took away, its garbage) falls in the
    // frames after it, while the view that ends the deck shows.
    for (int idle = 0; idle < 20; ++idle)
        rating.frame(window, [] {});
    StorageImageLoader::shared().setEnvironment({});
    std::printf("%d cards rated (the deck refilled itself from the top-ups to %d designs)\n", card, store.candidateCount());
    drag.report("dragging the top card");
    rating.report("rating cards (a card comes on top every 21 frames)");
    const long long over = drag.over() + rating.over();
    std::printf("target (no frame over %.0f ms): %s\n", frameBudgetMs, over == 0 ? "met" : "MISSED");
    const QString target = QStringLiteral("none over 16 ms");
    BenchmarkReport::result(QStringLiteral("bench_rate_deck rating"), rating.figure(), target, rating.over() == 0);
    BenchmarkReport::result(QStringLiteral("bench_rate_deck drag"), drag.figure(), target, drag.over() == 0);
    return over == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    FrameTrace::TracingApplication app(argc, argv);
    return run(argc > 1 && QByteArray(argv[1]) == "grab");
}
