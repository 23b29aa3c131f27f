// The judgment screens with a long history and a large judged picture.
//
//   bench_judgment filter   2,000 past judgments searched keystroke by keystroke (target: each
//                           keystroke's filter under 16 ms)
//   bench_judgment canvas   a 2880 × 1800 design loaded on the judgment canvas, then switched
//                           to 2× (target: no GUI-thread stall over 16 ms while it downloads,
//                           decodes and is drawn at both zooms); the canvas is on screen
//                           before the design is asked for, as the judgment page shows it, so
//                           the window's first frame is not counted as the load
//
// Build in Release; run `canvas` with QT_QPA_PLATFORM=offscreen. The fake backend answers from
// a thread of its own; the GUI thread's stalls are the gaps between the ticks of a 1 ms timer.
#include "BackendClient.h"
#include "BenchmarkReport.h"
#include "EventLoopStall.h"
#include "JudgmentHistoryFilterModel.h"
#include "ManualClock.h"
#include "MemorySessionStorage.h"
#include "FakeBackendSession.h"
#include "PngBytes.h"
#include "QmlEngineSetup.h"
#include "ScrollBenchmark.h"
#include "StorageImageLoader.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <cstdio>
#include <functional>

namespace {

constexpr int recordCount = 2000;
const QString userId = QStringLiteral("1A2B3C4D-0000-4000-8000-00000000000A");

QList<JudgmentRecord> records()
{
    static const QStringList words{"Checkout", "Café", "Pricing", "Dashboard", "Settings", "Landing", "Onboarding",
                                   "Profile", "Résumé", "Inbox"};
    QList<JudgmentRecord> out;
    for (int i = 0; i < recordCount; ++i) {
        JudgmentRecord record;
        record.id = QUuid::createUuid();
        record.status = QStringLiteral("completed");
        record.startedAt = QDateTime::currentDateTimeUtc();
        if (i % 3)
            record.judgmentInsight = QStringLiteral("You read the %1 before the %2 and want a calmer %3.")
                                         .arg(words.at(i % 10), words.at((i + 3) % 10), words.at((i + 5) % 10));
        if (i % 11)
            record.sample = JudgmentSampleRow{QUuid::createUuid(), words.at(i % 10) + QStringLiteral(" screen %1").arg(i),
                                              QStringLiteral("u/%1.png").arg(i), std::nullopt, std::nullopt};
        out.append(record);
    }
    return out;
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
    JudgmentHistoryFilterModel model;
    const double loadMs = timed([&] { model.setRecords(records()); });
    std::printf("%d records taken in: %.1f ms\n", model.totalCount(), loadMs);
    double worst = 0;
    QString typed;
    for (const QChar c : QStringLiteral("cafe screen 1")) {
        typed.append(c);
        const double ms = timed([&] { model.setSearch(typed); });
        worst = std::max(worst, ms);
        std::printf("search \"%s\": %d rows, %.2f ms\n", qPrintable(typed), model.count(), ms);
    }
    const double cleared = timed([&] { model.setSearch(QString()); });
    worst = std::max(worst, cleared);
    std::printf("search cleared: %d rows, %.2f ms\n", model.count(), cleared);
    BenchmarkReport::figure(QStringLiteral("bench_judgment history taken in"),
                            BenchmarkReport::ms(loadMs) + QStringLiteral(" for 2,000 records"));
    BenchmarkReport::result(QStringLiteral("bench_judgment keystroke filter"),
                            QStringLiteral("longest %1 of 14 keystrokes").arg(BenchmarkReport::ms(worst)),
                            QStringLiteral("< 16 ms"), worst < 16);
    return worst < 16 ? 0 : 1;
}

// The longest stall of the GUI thread, in milliseconds, while `until` is false.
qint64 longestStall(const std::function<bool()> &until, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    EventLoopStall stall;
    stall.start();
    while (!until() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    stall.stop();
    return stall.longestMs();
}

int runCanvas()
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QImage design(2880, 1800, QImage::Format_RGB32);
    design.fill(QColor(QStringLiteral("#3a6ea5")));
    const QByteArray png = TestImages::png(design);
    ScrollBenchmark::ThreadedFakeBackend server([png](const RecordedRequest &) {
        ScriptedResponse answer = ScriptedResponse::empty(200);
        answer.body = png;
        return std::optional<ScriptedResponse>(answer.withHeader("Content-Type", "image/png"));
    });
    qputenv("VORLA_BACKEND_URL", server.fake->url().toString().toUtf8()); // where screenshots are addressed
    ManualClock clock;
    auto storage = std::make_shared<MemorySessionStorage>();
    storage->values.insert(QStringLiteral("supabase.auth.token"),
                           QJsonDocument(FakeBackendSession::sessionJson(userId, clock.now().toSecsSinceEpoch() + 3600)).toJson());
    ServiceEndpoints endpoints;
    endpoints.backendProjectURL = server.fake->url();
    endpoints.backendAnonKey = QStringLiteral("anon-key-for-benchmarks");
    BackendOptions options;
    options.clock = &clock;
    options.autoRefreshToken = false;
    auto client = std::make_unique<BackendClient>(endpoints, storage, options);
    StorageImageLoader::Environment environment;
    environment.backend = [&client] { return client.get(); };
    environment.currentUserId = [] { return userId.toLower(); };
    StorageImageLoader::shared().setEnvironment(environment);

    QQmlEngine engine;
    QmlEngineSetup::configure(engine);
    QQmlComponent component(&engine);
    component.setData("import Vorla.JudgmentUi\nJudgmentCanvas { width: 1100; height: 760 }\n",
                      QUrl(QStringLiteral("qrc:/bench/Canvas.qml")));
    QQuickWindow window;
    ScrollBenchmark::incubateAsTheApp(engine, window); // as the app's engine does
    window.resize(1100, 760);
    window.show();
    std::unique_ptr<QObject> canvas(component.createWithInitialProperties({{"parent", QVariant::fromValue(window.contentItem())}}));
    if (!canvas) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 2;
    }
    QQuickItem *picture = ScrollBenchmark::findItem(window.contentItem(), QStringLiteral("judgmentCanvasImage"));
    // The empty canvas's first frames (the window's first, with its fonts) before the design.
    int shownFrames = 0;
    const auto counting = QObject::connect(&window, &QQuickWindow::frameSwapped, [&shownFrames] { ++shownFrames; });
    ScrollBenchmark::processFor(300);
    QObject::disconnect(counting);
    if (shownFrames == 0) {
        std::fprintf(stderr, "the canvas was never drawn\n");
        return 2;
    }
    QElapsedTimer took;
    took.start();
    canvas->setProperty("designID", QStringLiteral("d1"));
    // The canvas asks the storage address of the design's screenshot, here on the fake.
    canvas->setProperty("screenshotPath", QStringLiteral("designs/large.png"));
    // Until it is there, then half a second more: the frames that first draw it and fade it in.
    qint64 loadedMs = -1;
    const qint64 loading = longestStall([&] {
        if (loadedMs < 0 && (picture->property("ready").toBool() || picture->property("failed").toBool()))
            loadedMs = took.elapsed();
        return loadedMs >= 0 && took.elapsed() >= loadedMs + 500;
    }, 20'000);
    if (!picture->property("ready").toBool()) {
        std::fprintf(stderr, "the design did not load from %s\n", qPrintable(picture->property("url").toString()));
        return 2;
    }
    std::printf("loaded and shown in %lld ms; longest GUI-thread stall %lld ms\n", loadedMs, loading);

    // 2×, then the frames that draw it (and the fade that ends the load), for half a second.
    int frames = 0;
    QObject::connect(&window, &QQuickWindow::frameSwapped, [&frames] { ++frames; });
    QElapsedTimer zoomed;
    zoomed.start();
    canvas->setProperty("zoom", 2);
    const qint64 zooming = longestStall([&] { return frames > 0 && zoomed.elapsed() >= 500; }, 5'000);
    const QSizeF shown(picture->width(), picture->height());
    std::printf("at 2x: %d frames, picture drawn at %.0f x %.0f; longest GUI-thread stall %lld ms\n", frames,
                shown.width(), shown.height(), zooming);

    BenchmarkReport::figure(QStringLiteral("bench_judgment canvas load"),
                            QStringLiteral("%1 ms for 2880 × 1800 (download, decode, first frame)").arg(loadedMs));
    BenchmarkReport::result(QStringLiteral("bench_judgment canvas load stall"), QStringLiteral("longest %1 ms").arg(loading),
                            QStringLiteral("≤ 16 ms"), loading <= 16);
    BenchmarkReport::result(QStringLiteral("bench_judgment canvas 2× stall"),
                            QStringLiteral("longest %1 ms over %2 frames").arg(zooming).arg(frames),
                            QStringLiteral("≤ 16 ms"), frames > 0 && zooming <= 16);
    return loading <= 16 && frames > 0 && zooming <= 16 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("filter");
    if (mode == QLatin1String("canvas"))
        return runCanvas();
    return runFilter();
}
