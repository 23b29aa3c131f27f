// The rating history with 5,000 ratings.
//
//   bench_rating_history filter    each keystroke of a search and each filter change recomputes
//                                  the visible rows on the GUI thread (target: every step
//                                  under 16 ms)
//   bench_rating_history scroll [seconds]
//                                  the sheet's ListView (reuseItems) scrolled at 4,000 px/s,
//                                  60 frames a second in real time, while the rows' thumbnails
//                                  are downloaded and decoded (target: no GUI-thread frame over
//                                  16 ms; 10 seconds unless given)
//
// Build in Release; run `scroll` with QT_QPA_PLATFORM=offscreen. The fake backend answers from
// a thread of its own, as a remote one would. A frame is the list's move and the window's
// render with the software renderer, plus every event the GUI thread handled before the next
// frame (finished downloads, decoded thumbnails shown, row bindings).
#include "BackendClient.h"
#include "FakeBackend.h"
#include "FakeBackendSession.h"
#include "ManualClock.h"
#include "MemorySessionStorage.h"
#include "NotificationCenter.h"
#include "QmlEngineSetup.h"
#include "RatingHistoryModel.h"
#include "RatingService.h"
#include "ScrollBenchmark.h"
#include "StorageImageLoader.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace {

constexpr int ratingCount = 5000;
constexpr double scrollSpeed = 4000; // px/s
const QString userId = QStringLiteral("1A2B3C4D-0000-4000-8000-00000000000A");
const QString screenshotsPrefix = QStringLiteral("/storage/v1/object/authenticated/screenshots/");

QJsonArray ratingRows(int offset, int limit)
{
    static const QStringList words{"Checkout", "Café", "Pricing", "Dashboard", "Settings", "Landing", "Onboarding",
                                   "Profile", "Résumé", "Inbox"};
    QJsonArray page;
    for (int i = offset; i < std::min(ratingCount, offset + limit); ++i) {
        const QString id = QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
        const QString design = QStringLiteral("00000000-0000-4000-9000-%1").arg(i, 12, 10, QLatin1Char('0'));
        const QString name = words.at(i % words.size()) + QStringLiteral(" screen %1 ").arg(i) + words.at(i % 7);
        page.append(QJsonObject{{"id", id},
                                {"rating", QJsonArray{1, 2, -1}.at(i % 3)},
                                {"rated_at", "2026-03-05T10:00:00Z"},
                                {"sample", QJsonObject{{"id", design}, {"name", name},
                                                       {"category_name", words.at((i / 3) % words.size())},
                                                       {"screenshot_path", QStringLiteral("u/%1.png").arg(i)},
                                                       {"color_hexes", QJsonArray{"#112233"}}}}});
    }
    return page;
}

std::optional<ScriptedResponse> ratingsOnly(const RecordedRequest &r)
{
    if (r.path.endsWith(QStringLiteral("/design_ratings")))
        return ScriptedResponse::json(ratingRows(r.query.queryItemValue("offset").toInt(),
                                                 r.query.queryItemValue("limit").toInt()));
    return ScriptedResponse::json(QJsonArray{});
}

double timed(const std::function<void()> &step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return double(timer.nsecsElapsed()) / 1e6;
}

int runFilter()
{
    FakeBackendSession::Session session(userId);
    session.fake.setHandler(ratingsOnly);
    NotificationCenter notifications;
    RatingService ratings(*session.client);
    RatingHistoryModel model({session.client.get(), &notifications, &ratings});
    const double loadMs = timed([&] { QCoro::waitFor(model.loadNow()); });
    std::printf("loaded %d ratings (network included): %.1f ms\n", int(model.samples().size()), loadMs);

    double worst = 0;
    QString typed;
    for (const QChar c : QStringLiteral("cafe scre")) {
        typed.append(c);
        const double ms = timed([&] { model.setQuery(typed); });
        worst = std::max(worst, ms);
        std::printf("query \"%s\": %d rows, %.2f ms\n", qPrintable(typed), model.count(), ms);
    }
    for (int filter : {1, 2, -1, 0}) {
        const double ms = timed([&] { model.setFilter(filter); });
        worst = std::max(worst, ms);
        std::printf("filter %d: %d rows, %.2f ms\n", filter, model.count(), ms);
    }
    const double clear = timed([&] { model.setQuery(QString()); });
    worst = std::max(worst, clear);
    std::printf("query cleared: %d rows, %.2f ms\nworst step: %.2f ms (target 16 ms)\n", model.count(), clear, worst);
    return worst < 16 ? 0 : 1;
}

// A fake backend that answers from a thread of its own, and a client of it signed in as
// `userId` on the GUI thread.
struct RemoteBackend
{
    RemoteBackend()
        : server([this, images = ScrollBenchmark::screenshots()](const RecordedRequest &r) {
            if (!r.path.startsWith(screenshotsPrefix))
                return ratingsOnly(r);
            ScriptedResponse png = ScriptedResponse::empty(200);
            png.body = images.at(served++ % images.size());
            return std::optional<ScriptedResponse>(png.withHeader("Content-Type", "image/png"));
        })
    {
        auto storage = std::make_shared<MemorySessionStorage>();
        storage->values.insert(QStringLiteral("supabase.auth.token"),
                               QJsonDocument(FakeBackendSession::sessionJson(
                                                 userId, clock.now().toSecsSinceEpoch() + 3600))
                                   .toJson());
        ServiceEndpoints endpoints;
        endpoints.backendProjectURL = server.fake->url();
        endpoints.backendAnonKey = QStringLiteral("anon-key-for-benchmarks");
        BackendOptions options;
        options.clock = &clock;
        options.autoRefreshToken = false;
        client = std::make_unique<BackendClient>(endpoints, storage, options);
    }

    ~RemoteBackend() { client.reset(); }

    std::atomic<int> served{0};
    ManualClock clock;
    ScrollBenchmark::ThreadedFakeBackend server;
    std::unique_ptr<BackendClient> client;
};

int runScroll(double seconds)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    RemoteBackend backend;
    StorageImageLoader::Environment environment;
    environment.backend = [&backend] { return backend.client.get(); };
    environment.currentUserId = [] { return userId.toLower(); };
    StorageImageLoader::shared().setEnvironment(environment);

    NotificationCenter notifications;
    RatingService ratings(*backend.client);
    RatingHistoryModel model({backend.client.get(), &notifications, &ratings});
    QCoro::waitFor(model.loadNow());

    QQmlEngine engine;
    QmlEngineSetup::configure(engine);
    QQmlComponent component(&engine);
    component.setData("import Vorla.Rating\nRatingHistoryView {}\n", QUrl(QStringLiteral("qrc:/bench/History.qml")));
    QQuickWindow window;
    ScrollBenchmark::incubateAsTheApp(engine, window); // as the app's engine does
    window.resize(900, 700);
    window.show();
    std::unique_ptr<QObject> sheet(component.createWithInitialProperties(
        {{"model", QVariant::fromValue(&model)}, {"loadsOnOpen", false},
         {"parent", QVariant::fromValue(window.contentItem())}}));
    if (!sheet) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 2;
    }
    QMetaObject::invokeMethod(sheet.get(), "open");
    window.grabWindow();
    QQuickItem *list = ScrollBenchmark::findItem(window.contentItem(), QStringLiteral("historyList"));
    if (!list || model.count() != ratingCount) {
        std::fprintf(stderr, "the history list did not show %d rows\n", ratingCount);
        return 2;
    }
    // Let the first screen of thumbnails arrive: the measure is of scrolling.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const int servedBefore = backend.served;

    const double end = list->property("contentHeight").toDouble() - list->height();
    const ScrollBenchmark::Frames frames = ScrollBenchmark::scroll(window, list, end, scrollSpeed, seconds);
    const int thumbnails = backend.served - servedBefore;
    StorageImageLoader::shared().setEnvironment({});

    std::printf("%d rows; scrolled %.0f px at %.0f px/s in %zu frames while %d thumbnails arrived\n", model.count(),
                frames.scrolled, scrollSpeed, frames.ms.size(), thumbnails);
    frames.print();
    BenchmarkReport::result(QStringLiteral("bench_rating_history scroll"), frames.figure(),
                            QStringLiteral("none over 16 ms"), frames.over() == 0);
    return frames.over() == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    FrameTrace::TracingApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.size() > 1 ? args.at(1) : QString();
    if (mode == QLatin1String("filter"))
        return runFilter();
    if (mode == QLatin1String("scroll"))
        return runScroll(args.size() > 2 ? std::max(1.0, args.at(2).toDouble()) : 10.0);
    std::fprintf(stderr, "usage: bench_rating_history filter|scroll [seconds]\n");
    return 2;
}
