// The local service's storage: 2,000 screenshot PNGs (about 40 KB each) uploaded to and then
// downloaded from the "screenshots" bucket one after another over loopback, as the sync
// does. Prints the total and per-object milliseconds of each phase; the download is the anchor
// the upload is judged by (target: an upload in 5 ms or less).
#include "BenchmarkReport.h"
#include "BenchmarkService.h"
#include "LocalService.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int objectCount = 2000;

QByteArray wait(QNetworkReply *reply)
{
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    reply->deleteLater();
    return reply->readAll();
}

QByteArray screenshot()
{
    QImage image(240, 160, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7 + y) % 256, (y * 13) % 256, (x * y) % 256));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const std::unique_ptr<LocalService> started = startBenchmarkService(dir);
    if (!started)
        return 1;
    LocalService &service = *started;
    QNetworkAccessManager network;
    const QByteArray key = service.anonKey().toLatin1();
    QNetworkRequest signUp(QUrl(service.url().toString() + QStringLiteral("/auth/v1/signup")));
    signUp.setRawHeader("apikey", key);
    signUp.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    const QJsonObject session = QJsonDocument::fromJson(wait(network.post(signUp, R"({"email":"b@example.com","password":"bench-password"})"))).object();
    const QByteArray bearer = "Bearer " + session.value("access_token").toString().toLatin1();
    const QString folder = session.value("user").toObject().value("id").toString();
    const QByteArray png = screenshot();

    const auto request = [&](int i) {
        QNetworkRequest r(QUrl(service.url().toString() + QStringLiteral("/storage/v1/object/screenshots/%1/%2.png").arg(folder).arg(i)));
        r.setRawHeader("apikey", key);
        r.setRawHeader("Authorization", bearer);
        r.setHeader(QNetworkRequest::ContentTypeHeader, "image/png");
        return r;
    };
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < objectCount; ++i)
        wait(network.post(request(i), png));
    const qint64 uploadMs = timer.restart();
    qint64 bytes = 0;
    for (int i = 0; i < objectCount; ++i)
        bytes += wait(network.get(request(i))).size();
    const qint64 downloadMs = timer.elapsed();
    std::printf("%d PNGs of %lld bytes: upload %lld ms (%.2f ms each), download %lld ms (%.2f ms each), %lld bytes back\n",
                objectCount, qint64(png.size()), uploadMs, double(uploadMs) / objectCount, downloadMs,
                double(downloadMs) / objectCount, bytes);
    const double uploadEach = double(uploadMs) / objectCount;
    const double downloadEach = double(downloadMs) / objectCount;
    BenchmarkReport::anchor(QStringLiteral("bench_servicestorage download"),
                            QStringLiteral("%1 each").arg(BenchmarkReport::ms(downloadEach)),
                            QStringLiteral("the same PNGs read back one after another"));
    BenchmarkReport::result(QStringLiteral("bench_servicestorage upload"),
                            QStringLiteral("%1 each (%2× a download) for %3 PNGs of %4 bytes")
                                .arg(BenchmarkReport::ms(uploadEach))
                                .arg(uploadEach / std::max(0.001, downloadEach), 0, 'f', 1)
                                .arg(objectCount)
                                .arg(png.size()),
                            QStringLiteral("5 ms or less each"), uploadEach <= 5);
    return 0;
}
