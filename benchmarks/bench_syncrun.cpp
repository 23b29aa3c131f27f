// One sync run applying 10,000 sample rows served by FakeBackend: wall time, peak memory and the
// longest time the GUI thread's event loop was kept from running while the run was in progress.
// The fake server runs on a thread of its own, as a real server would be elsewhere: its writing
// of 600 kB answers is not the app's stall.
// The anchor is the cost of reading the bytes: the same pages parsed with QJsonDocument and every
// value touched once, measured in the same process (targets: wall time <= 3x the anchor, no GUI
// stall over 8 ms).
#include "BackendClient.h"
#include "BenchmarkTokens.h"
#include "CloudSyncService.h"
#include "FakeBackend.h"
#include "LibraryStore.h"
#include "MemorySessionStorage.h"
#include "NotificationCenter.h"
#include "UserDefaults.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <utility>
#include <vector>

namespace {

const QString userId = QStringLiteral("1A2B3C4D-0000-4000-8000-00000000000A");
constexpr int rowCount = 10'000;
constexpr double wallTarget = 3;  // times the anchor
constexpr qint64 stallTargetMs = 8;
constexpr int idleMs = 500;

QJsonObject row(int i)
{
    const QString id = QString("00000000-0000-4000-8000-%1").arg(i, 12, 10, QChar('0'));
    return {{"id", id}, {"user_id", userId}, {"name", QString("Design %1").arg(i)}, {"category_name", "Cards"},
            {"platform", "web"}, {"platform_confidence", 0.82}, {"tokens_data", benchmarkTokens(i)},
            {"note", "Nice spacing"}, {"tags_raw", "card, pricing,, dark"}, {"is_favorite", i % 3 == 0},
            {"is_archived", false}, {"is_public", i % 2 == 0},
            {"screenshot_path", "1a2b3c4d-0000-4000-8000-00000000000a/" + id.toLower() + ".png"},
            {"color_hexes", QJsonArray{"#112233", "#445566"}},
            {"created_at", "2025-01-01T10:00:00.123Z"}, {"updated_at", "2025-01-02T10:00:00.456Z"}};
}

qint64 peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// CPU time of `clock` (the calling thread's or the whole process's) in ms.
double cpuMs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

volatile qint64 touchedSum = 0;

// Every value of a parsed document read once; the sum keeps the reads from being optimised away.
qint64 touch(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Object: {
        qint64 sum = 0;
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            sum += it.key().size() + touch(it.value());
        return sum;
    }
    case QJsonValue::Array: {
        qint64 sum = 0;
        for (const QJsonValue &element : value.toArray())
            sum += touch(element);
        return sum;
    }
    case QJsonValue::String:
        return value.toString().size();
    case QJsonValue::Double:
        return qint64(value.toDouble());
    case QJsonValue::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return 0;
    }
}

// The anchor: the median of five passes parsing every page and touching each value, in ms.
double anchorMs(const QList<QByteArray> &pages)
{
    std::vector<double> times;
    qint64 sum = 0;
    for (int pass = 0; pass < 5; ++pass) {
        QElapsedTimer timer;
        timer.start();
        for (const QByteArray &page : pages)
            sum += touch(QJsonDocument::fromJson(page).array());
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    touchedSum = sum;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;

    // Pages are serialised before the clock starts, so the fake server costs little.
    QList<QByteArray> pages;
    for (int first = 0; first <= rowCount; first += CloudSyncService::pageSize) {
        QJsonArray rows;
        for (int i = first; i < qMin(rowCount, first + CloudSyncService::pageSize); ++i)
            rows.append(row(i));
        pages.append(QJsonDocument(rows).toJson(QJsonDocument::Compact));
    }
    QThread serverThread;
    serverThread.start();
    QObject serverContext;
    serverContext.moveToThread(&serverThread);
    FakeBackend *fake = nullptr;
    std::atomic<int> requestCount = 0;
    QMetaObject::invokeMethod(&serverContext, [&] { fake = new FakeBackend; }, Qt::BlockingQueuedConnection);
    fake->setHandler([&](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
        ++requestCount;
        ScriptedResponse response;
        response.withHeader("Content-Type", "application/json");
        if (r.path == "/rest/v1/samples")
            response.body = pages.value(int(r.query.queryItemValue("offset").toLongLong() / CloudSyncService::pageSize), "[]");
        else
            response.body = "[]";
        return response;
    });

    auto storage = std::make_shared<MemorySessionStorage>();
    const QJsonObject session{{"access_token", "jwt"}, {"refresh_token", "refresh"}, {"token_type", "bearer"},
                              {"expires_in", 3600}, {"expires_at", QDateTime::currentSecsSinceEpoch() + 3600},
                              {"user", QJsonObject{{"id", userId.toLower()}}}};
    storage->values.insert(QStringLiteral("supabase.auth.token"), QJsonDocument(session).toJson());
    ServiceEndpoints endpoints;
    endpoints.backendProjectURL = fake->url();
    endpoints.backendAnonKey = QStringLiteral("anon");
    BackendOptions options;
    options.autoRefreshToken = false;
    BackendClient client(endpoints, storage, options);
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.ini")));
    NotificationCenter notifications;
    LibraryStore library;
    CloudSyncService service(client, *Clock::system(), defaults, notifications);
    service.setNetworkPathMonitorFactory({});

    // The longest gap between two ticks of a 1 ms timer is the longest stall of the event loop.
    qint64 longestStallMs = 0;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestStallMs = qMax(longestStallMs, sinceTick.elapsed());
        sinceTick.restart();
    });

    qint64 pageBytes = 0;
    for (const QByteArray &page : pages)
        pageBytes += page.size();
    const double anchor = anchorMs(pages);

    // The ticker first runs alone for a while: its longest gap then is the machine's own
    // scheduling noise, the floor under the stall measured during the run.
    qint64 idleStallMs = 0;
    const qint64 peakBefore = peakResidentKiB();
    QElapsedTimer wall;
    double guiCpuAtStart = 0;
    double processCpuAtStart = 0;
    QObject::connect(&library, &LibraryStore::hasCompletedInitialLoadChanged, &app, [&] {
        const qint64 ms = wall.elapsed();
        const double guiCpu = cpuMs(CLOCK_THREAD_CPUTIME_ID) - guiCpuAtStart;
        const double processCpu = cpuMs(CLOCK_PROCESS_CPUTIME_ID) - processCpuAtStart;
        ticker.stop();
        std::printf("rows applied:           %lld\n", qlonglong(library.samples().size()));
        std::printf("wall time:              %lld ms\n", qlonglong(ms));
        std::printf("requests:               %lld\n", qlonglong(requestCount.load()));
        // CPU time depends less on what else the machine runs than wall time does.
        std::printf("CPU during the run:     GUI thread %.1f ms, whole process %.1f ms\n", guiCpu, processCpu);
        std::printf("peak RSS before / after: %lld / %lld KiB\n", qlonglong(peakBefore), qlonglong(peakResidentKiB()));
        std::printf("longest GUI-thread stall during the run: %lld ms (target <= %lld ms: %s; idle for %d ms before the "
                    "run: %lld ms)\n",
                    qlonglong(longestStallMs), qlonglong(stallTargetMs), longestStallMs <= stallTargetMs ? "met" : "MISSED",
                    idleMs, qlonglong(idleStallMs));
        const double ratio = double(ms) / anchor;
        std::printf("anchor: QJsonDocument parse of the %lld pages (%.1f MB), every value touched: %.1f ms\n",
                    qlonglong(pages.size()), double(pageBytes) / 1e6, anchor);
        std::printf("sync run / anchor: %lld ms / %.1f ms, ratio %.2f (target <= %.0f: %s)\n", qlonglong(ms), anchor,
                    ratio, wallTarget, ratio <= wallTarget ? "met" : "MISSED");
        service.stopSync();
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    });
    QObject::connect(&service, &CloudSyncService::syncUIStateChanged, &app, [&] {
        if (service.syncUIState().kind == CloudSyncUIState::error) {
            std::printf("sync failed: %s\n", qPrintable(service.syncUIState().message));
            app.exit(1);
        }
    });

    QTimer::singleShot(0, &app, [&] {
        sinceTick.start();
        ticker.start(1);
        QTimer::singleShot(idleMs, &app, [&] {
            idleStallMs = std::exchange(longestStallMs, 0);
            wall.start();
            guiCpuAtStart = cpuMs(CLOCK_THREAD_CPUTIME_ID);
            processCpuAtStart = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
            service.startSync(&library);
        });
    });
    const int status = app.exec();
    QMetaObject::invokeMethod(&serverContext, [fake] { delete fake; }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
    return status;
}
