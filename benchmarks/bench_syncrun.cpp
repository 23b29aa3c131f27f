// One sync run applying 10,000 sample rows served by FakeBackend: wall time, peak memory and the
// longest time the GUI thread's event loop was kept from running while the run was in progress.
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
#include <QTimer>

#include <cstdio>

namespace {

const QString userId = QStringLiteral("1A2B3C4D-0000-4000-8000-00000000000A");
constexpr int rowCount = 10'000;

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
    FakeBackend fake;
    fake.setHandler([&](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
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
    endpoints.backendProjectURL = fake.url();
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

    const qint64 peakBefore = peakResidentKiB();
    QElapsedTimer wall;
    QObject::connect(&library, &LibraryStore::hasCompletedInitialLoadChanged, &app, [&] {
        const qint64 ms = wall.elapsed();
        ticker.stop();
        std::printf("rows applied:           %lld\n", qlonglong(library.samples().size()));
        std::printf("wall time:              %lld ms\n", qlonglong(ms));
        std::printf("requests:               %lld\n", qlonglong(fake.requests().size()));
        std::printf("peak RSS before / after: %lld / %lld KiB\n", qlonglong(peakBefore), qlonglong(peakResidentKiB()));
        std::printf("longest GUI-thread stall during the run: %lld ms\n", qlonglong(longestStallMs));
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
        wall.start();
        service.startSync(&library);
    });
    return app.exec();
}
