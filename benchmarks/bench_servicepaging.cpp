// The local service reading 10,000 designs of one user in pages of 500 ordered by id, as the
// sync run asks for them: milliseconds per page (HTTP round trip on loopback) and for the whole
// run. Target: at most 10 ms per page, the slowest included.
// The service runs on a thread of its own, as it runs in a process of its own beside the app,
// and the client takes each answer in the pieces it arrives in, as the app's transport does (it
// joins them on the thread pool): neither the client's copying nor the service's answering then
// holds up the other. The service's CPU time per page is printed apart from the client's, and
// so are the pages of memory the process touched for the first time (each costs a page fault:
// the first large answer needs new memory in the client's HTTP thread, which later ones reuse).
#include "BenchmarkReport.h"
#include "LocalService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <pthread.h>
#include <sys/resource.h>

namespace {

constexpr int rowCount = 10'000;
constexpr int pageSize = 500;
constexpr double targetMs = 10.0;
const QByteArray columns = "id,user_id,name,category_name,platform,platform_confidence,tokens_data,note,tags_raw,project_id,"
                           "is_favorite,is_archived,is_public,screenshot_path,color_hexes,created_at,updated_at";

struct Client
{
    QNetworkAccessManager network;
    QUrl base;
    QByteArray anonKey;
    QByteArray token;

    // With `pieces`, the body is taken as it arrives and left in its pieces.
    QNetworkReply *send(const QByteArray &method, const QByteArray &path, const QByteArray &body = {},
                        QByteArrayList *pieces = nullptr)
    {
        QNetworkRequest request(QUrl::fromEncoded(base.toEncoded() + path));
        request.setRawHeader("apikey", anonKey);
        request.setRawHeader("Authorization", "Bearer " + (token.isEmpty() ? anonKey : token));
        if (!body.isEmpty())
            request.setRawHeader("Content-Type", "application/json");
        QNetworkReply *reply = network.sendCustomRequest(request, method, body);
        const auto take = [reply, pieces] {
            while (pieces && reply->bytesAvailable() > 0)
                pieces->append(reply->read(reply->bytesAvailable()));
        };
        QObject::connect(reply, &QIODevice::readyRead, reply, take);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();
        take();
        return reply;
    }
};

// CPU time of this process (service and client both run here), which a busy machine inflates
// less than wall time.
double cpuMs()
{
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return time.tv_sec * 1e3 + time.tv_nsec / 1e6;
}

// Pages of memory this process touched for the first time so far (minor page faults): a read
// that needs more memory than the process has held before pays for each one.
long freshPages()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

double cpuMs(clockid_t clock)
{
    timespec time{};
    clock_gettime(clock, &time);
    return time.tv_sec * 1e3 + time.tv_nsec / 1e6;
}

QJsonObject tokens(int i)
{
    QJsonArray colors;
    for (int c = 0; c < 6; ++c)
        colors.append(QJsonObject{{"hex", QString("#%1").arg((i * 7919 + c * 104729) % 0xFFFFFF, 6, 16, QChar('0'))},
                                  {"role", c == 0 ? "background" : "accent"}});
    return {{"colors", colors}, {"borderRadius", "12px"}, {"shadow", "0 2px 8px rgba(0,0,0,0.2)"}, {"padding", "16"},
            {"fontSize", 14}, {"fontWeight", "600"}, {"spacing", "8px"},
            {"suggestedTags", QJsonArray{"card", "pricing", "dark"}}, {"suggestedName", QString("Design %1").arg(i)},
            {"suggestedCategory", "Cards"}, {"platformConfidence", 0.82},
            {"rawAnalysis", QString("A calm card layout with generous spacing, number %1.").arg(i)},
            {"typography", QJsonObject{{"headingFont", "Inter"}, {"bodyFont", "Inter"}, {"scale", QJsonArray{12, 14, 16, 20, 28}}}}};
}

QJsonObject row(const QString &userId, int i)
{
    return {{"user_id", userId}, {"name", QString("Design %1").arg(i)}, {"category_name", "Cards"}, {"platform", "web"},
            {"platform_confidence", 0.82}, {"tokens_data", tokens(i)}, {"note", "Nice spacing"}, {"tags_raw", "card, pricing"},
            {"is_favorite", i % 3 == 0}, {"is_public", i % 2 == 0}, {"screenshot_path", QString("u/%1.png").arg(i)},
            {"color_hexes", QJsonArray{"#112233", "#445566"}}, {"created_at", "2025-01-01T10:00:00.123Z"},
            {"updated_at", "2025-01-02T10:00:00.456Z"}};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    ServiceOptions options;
    options.dataDir = dir.filePath(QStringLiteral("service"));
    QThread serviceThread;
    serviceThread.start();
    QObject serviceContext;
    serviceContext.moveToThread(&serviceThread);
    LocalService *service = nullptr;
    QString startError;
    clockid_t serviceClock{};
    QMetaObject::invokeMethod(&serviceContext, [&] {
        service = new LocalService(options);
        if (const auto started = service->start(); !started)
            startError = started.error();
        pthread_getcpuclockid(pthread_self(), &serviceClock);
    }, Qt::BlockingQueuedConnection);
    const auto stopService = qScopeGuard([&] {
        QMetaObject::invokeMethod(&serviceContext, [&] { delete service; }, Qt::BlockingQueuedConnection);
        serviceThread.quit();
        serviceThread.wait();
    });
    if (!startError.isEmpty()) {
        std::fprintf(stderr, "service did not start: %s\n", qPrintable(startError));
        return 1;
    }
    Client client;
    client.base = service->url();
    client.anonKey = service->anonKey().toLatin1();

    QNetworkReply *signUp = client.send("POST", "/auth/v1/signup", R"({"email":"bench@example.com","password":"secret-pass"})");
    const QJsonObject session = QJsonDocument::fromJson(signUp->readAll()).object();
    signUp->deleteLater();
    client.token = session.value("access_token").toString().toLatin1();
    const QString userId = session.value("user").toObject().value("id").toString();

    QElapsedTimer seeding;
    seeding.start();
    for (int start = 0; start < rowCount; start += pageSize) {
        QJsonArray rows;
        for (int i = start; i < start + pageSize; ++i)
            rows.append(row(userId.toUpper(), i));
        QNetworkReply *reply = client.send("POST", "/rest/v1/samples", QJsonDocument(rows).toJson(QJsonDocument::Compact));
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 201) {
            std::fprintf(stderr, "seeding failed: %s\n", reply->readAll().constData());
            return 1;
        }
        reply->deleteLater();
    }
    const qint64 seedMs = seeding.elapsed();

    QList<double> pages;
    QList<double> cpuPages;
    QList<long> freshPagesPerPage;
    QList<double> serviceCpuPages;
    qint64 bytes = 0;
    int rowsRead = 0;
    QElapsedTimer whole;
    whole.start();
    for (int offset = 0;; offset += pageSize) {
        QElapsedTimer page;
        page.start();
        const double cpuStart = cpuMs();
        const double serviceCpuStart = cpuMs(serviceClock);
        const long freshStart = freshPages();
        QByteArrayList pieces;
        QNetworkReply *reply = client.send("GET", "/rest/v1/samples?select=" + columns + "&user_id=eq." + userId.toUpper().toLatin1()
                                                      + "&order=id.asc&offset=" + QByteArray::number(offset)
                                                      + "&limit=" + QByteArray::number(pageSize),
                                           {}, &pieces);
        pages.append(page.nsecsElapsed() / 1e6);
        const double serviceCpu = cpuMs(serviceClock) - serviceCpuStart;
        serviceCpuPages.append(serviceCpu);
        cpuPages.append(cpuMs() - cpuStart - serviceCpu);
        freshPagesPerPage.append(freshPages() - freshStart);
        reply->deleteLater();
        const QByteArray body = pieces.join();
        bytes += body.size();
        const qsizetype rows = QJsonDocument::fromJson(body).array().size();
        rowsRead += int(rows);
        if (rows < pageSize)
            break;
    }
    const double wholeMs = whole.nsecsElapsed() / 1e6;
    QList<double> sorted = pages;
    std::sort(sorted.begin(), sorted.end());
    const double firstServiceCpu = serviceCpuPages.first();
    const double firstClientCpu = cpuPages.first();
    const QList<long> freshInOrder = freshPagesPerPage;
    std::sort(freshPagesPerPage.begin(), freshPagesPerPage.end());
    std::sort(cpuPages.begin(), cpuPages.end());
    std::sort(serviceCpuPages.begin(), serviceCpuPages.end());
    std::printf("seeded %d rows in %lld ms\n", rowCount, static_cast<long long>(seedMs));
    std::printf("read %d rows in %lld pages (%.1f MB): whole run %.1f ms\n", rowsRead, static_cast<long long>(pages.size()),
                bytes / 1e6, wholeMs);
    std::printf("per page: median %.2f ms, p90 %.2f ms, max %.2f ms (target <= %.0f ms)\n", sorted[sorted.size() / 2],
                sorted[qsizetype(sorted.size() * 0.9)], sorted.last(), targetMs);
    std::printf("slowest page: #%lld of %lld\n", static_cast<long long>(std::max_element(pages.begin(), pages.end()) - pages.begin()) + 1,
                static_cast<long long>(pages.size()));
    std::printf("service CPU per page: median %.2f ms, max %.2f ms, first page %.2f ms\n",
                serviceCpuPages[serviceCpuPages.size() / 2], serviceCpuPages.last(), firstServiceCpu);
    std::printf("client CPU per page (the rest of the process): median %.2f ms, max %.2f ms, first page %.2f ms\n",
                cpuPages[cpuPages.size() / 2], cpuPages.last(), firstClientCpu);
    std::printf("memory pages touched for the first time per page: median %ld, first page %ld, second page %ld\n",
                freshPagesPerPage[freshPagesPerPage.size() / 2], freshInOrder.value(0), freshInOrder.value(1));
    const bool met = sorted.last() <= targetMs;
    BenchmarkReport::result(QStringLiteral("bench_servicepaging"),
                            QStringLiteral("median %1, max %2 per page of %3")
                                .arg(BenchmarkReport::ms(sorted[sorted.size() / 2]), BenchmarkReport::ms(sorted.last()))
                                .arg(pageSize),
                            QStringLiteral("max <= %1 per page").arg(BenchmarkReport::ms(targetMs)), met);
    return met ? 0 : 2;
}
