// The local service's change feed under load: 1,000 WebSocket subscribers on the designs
// table of one account while 100 designs a second are written for 5 s, against the anchor of
// one subscriber under the same writes. Prints the time the subscribers took to join, the
// delivery latency (write to frame received, everything in this process) at p50/p99/max, how
// many frames arrived of those expected, and the ratio to the anchor. Targets: 1,000 joins in
// at most 1 s, p99 at most 50 ms.
#include "BenchmarkService.h"
#include "LocalService.h"
#include "ServiceDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <QWebSocket>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int subscriberCount = 1000;
constexpr int writesPerSecond = 100;
constexpr int seconds = 5;

QJsonObject signUp(const QUrl &base, const QString &anonKey)
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(base.toString() + QStringLiteral("/auth/v1/signup")));
    request.setRawHeader("apikey", anonKey.toLatin1());
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply *reply = network.post(request, R"({"email":"bench@example.com","password":"bench-password"})");
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    return QJsonDocument::fromJson(reply->readAll()).object();
}

// The write time a change frame carries as its record's name. The subscribers run in this
// process, on the service's thread: they read only that, as a full parse of every frame here
// would cost more than the service's own work and measure the bench rather than the feed.
qint64 writtenAt(QStringView frame)
{
    if (!frame.contains(u"\"event\":\"postgres_changes\""))
        return -1;
    const qsizetype record = frame.indexOf(u"\"record\":{");
    const qsizetype name = record < 0 ? -1 : frame.indexOf(u"\"name\":\"", record);
    if (name < 0)
        return -1;
    const qsizetype start = name + 8;
    return frame.sliced(start, frame.indexOf(u'"', start) - start).toLongLong();
}

// CPU time of this process (service and subscribers), which a busy machine inflates less
// than wall time.
double cpuMs()
{
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return double(time.tv_sec) * 1e3 + double(time.tv_nsec) / 1e6;
}

struct Figures
{
    qint64 joinMs = 0;
    double joinCpuMs = 0;
    double deliveryCpuMs = 0;
    qint64 expected = 0;
    std::vector<qint64> latencies; // sorted

    qint64 at(double share) const { return latencies.empty() ? -1 : latencies[size_t(share * double(latencies.size() - 1))]; }
};

// `subscribers` sockets join one channel each, then designs are written at the set rate; every
// frame's latency is measured from the write (its name) to its arrival.
Figures run(LocalService &service, const QString &token, const QString &userId, int subscribers)
{
    Figures figures;
    QTimer wake; // the waits below block until an event comes; this one comes at least every 50 ms
    wake.start(50);
    QElapsedTimer clock;
    clock.start();
    const double cpuAtStart = cpuMs();
    int joined = 0;
    std::vector<std::unique_ptr<QWebSocket>> sockets;
    QUrl url = service.url();
    url.setScheme(QStringLiteral("ws"));
    const QUrl socketUrl(url.toString() + QStringLiteral("/realtime/v1/websocket?apikey=") + service.anonKey() + QStringLiteral("&vsn=1.0.0"));
    const QByteArray join = QJsonDocument(QJsonObject{
        {"topic", "realtime:bench"}, {"event", "phx_join"}, {"ref", "1"}, {"join_ref", "1"},
        {"payload", QJsonObject{{"access_token", token},
                                {"config", QJsonObject{{"postgres_changes", QJsonArray{QJsonObject{
                                                           {"event", "INSERT"}, {"schema", "public"}, {"table", "samples"},
                                                           {"filter", "user_id=eq." + userId}}}}}}}}}).toJson(QJsonDocument::Compact);
    for (int i = 0; i < subscribers; ++i) {
        auto socket = std::make_unique<QWebSocket>();
        QWebSocket *raw = socket.get();
        QObject::connect(raw, &QWebSocket::connected, raw, [raw, &join] { raw->sendTextMessage(QString::fromUtf8(join)); });
        QObject::connect(raw, &QWebSocket::textMessageReceived, raw, [&](const QString &text) {
            if (text.contains(u"\"event\":\"phx_reply\""))
                ++joined;
            else if (const qint64 written = writtenAt(text); written >= 0)
                figures.latencies.push_back(clock.elapsed() - written);
        });
        raw->open(socketUrl);
        sockets.push_back(std::move(socket));
    }
    while (joined < subscribers)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    figures.joinMs = clock.elapsed();
    figures.joinCpuMs = cpuMs() - cpuAtStart;
    const double cpuAtWrites = cpuMs();

    int written = 0;
    QTimer writer;
    writer.setInterval(1000 / writesPerSecond);
    QObject::connect(&writer, &QTimer::timeout, [&] {
        QSqlQuery insert = service.database().prepare(
            QStringLiteral("INSERT INTO samples (id, user_id, name, category_name) VALUES (?, ?, ?, 'Cards')"),
            {QUuid::createUuid().toString(QUuid::WithoutBraces), userId, QString::number(clock.elapsed())});
        insert.exec();
        if (++written == writesPerSecond * seconds)
            writer.stop();
    });
    writer.start();
    figures.expected = qint64(subscribers) * writesPerSecond * seconds;
    QElapsedTimer waited;
    waited.start();
    while ((qint64(figures.latencies.size()) < figures.expected || writer.isActive()) && waited.elapsed() < (seconds + 30) * 1000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    figures.deliveryCpuMs = cpuMs() - cpuAtWrites;
    std::sort(figures.latencies.begin(), figures.latencies.end());
    for (auto &socket : sockets)
        socket->close();
    return figures;
}

void print(const char *what, const Figures &figures)
{
    std::printf("%s: joined in %lld ms; %zu of %lld frames; latency p50 %lld ms, p99 %lld ms, max %lld ms\n", what,
                figures.joinMs, figures.latencies.size(), figures.expected, figures.at(0.5), figures.at(0.99), figures.at(1.0));
    std::printf("  CPU (service and subscribers): joining %.0f ms, delivering %.0f ms (%.1f µs a frame)\n", figures.joinCpuMs,
                figures.deliveryCpuMs, figures.deliveryCpuMs * 1e3 / double(std::max<size_t>(1, figures.latencies.size())));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_NO_GLIB", "1"); // the event loop vorla-service runs
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const std::unique_ptr<LocalService> started = startBenchmarkService(dir);
    if (!started)
        return 1;
    LocalService &service = *started;
    const QJsonObject session = signUp(service.url(), service.anonKey());
    const QString token = session.value("access_token").toString();
    const QString userId = session.value("user").toObject().value("id").toString();

    // The anchor: one subscriber, the same writes.
    const Figures one = run(service, token, userId, 1);
    print("1 subscriber (anchor)", one);
    const Figures many = run(service, token, userId, subscriberCount);
    print("1000 subscribers", many);
    std::printf("ratio to the anchor: p50 %.1f×, p99 %.1f× (targets: 1,000 joins <= 1000 ms, p99 <= 50 ms)\n",
                double(many.at(0.5)) / double(std::max<qint64>(1, one.at(0.5))),
                double(many.at(0.99)) / double(std::max<qint64>(1, one.at(0.99))));
    const bool met = many.joinMs <= 1000 && many.at(0.99) <= 50 && qint64(many.latencies.size()) == many.expected;
    return met ? 0 : 2;
}
