// Thumbnails of screenshots from the disk cache: time per thumbnail and peak memory.
//
//   bench_thumbnails generate <dir> [count]   writes <count> (2000) 1440×900 PNG screenshots
//   bench_thumbnails service <dir>            ScreenshotCacheService::thumbnail(…, 300), 6 at a time
//   bench_thumbnails scaled <dir>             decode straight to 300 px, one after another
//   bench_thumbnails full <dir>               full decode, then a smooth scale to 300 px
//   bench_thumbnails cached <dir>             every thumbnail made once by the service, then all of
//                                             them again by a fresh one (nothing in memory), against
//                                             the anchor in the same run: decoding a 300-px JPEG of
//                                             each picture, one after another (target: <= 2×)
//
// Run each mode in a process of its own: the peak (ru_maxrss) is the process's.
#include "BenchmarkReport.h"
#include "DownsampledImage.h"
#include "ScreenshotCacheService.h"
#include "UuidText.h"

#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QtConcurrent>

#include <sys/resource.h>

#include <cstdio>

namespace {

constexpr int thumbnailSize = 300;

QImage screenshot(int seed)
{
    QImage image(1440, 900, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor(0x18, 0x18, 0x18));
    painter.fillRect(0, 0, 220, 900, QColor(0x1d, 0x1d, 0x1d));
    for (int i = 0; i < 40; ++i) {
        const QColor colour = QColor::fromHsv(random.bounded(360), 60 + random.bounded(160), 80 + random.bounded(170));
        painter.setBrush(colour);
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(240 + random.bounded(1000), 20 + random.bounded(700), 60 + random.bounded(300),
                                30 + random.bounded(200), 12, 12);
    }
    painter.setPen(QColor(0xd8, 0xd8, 0xd8));
    for (int line = 0; line < 30; ++line)
        painter.drawText(24, 40 + line * 28, QStringLiteral("Sidebar item %1 — design %2").arg(line).arg(seed));
    painter.end();
    return image;
}

QStringList files(const QString &dir)
{
    QStringList paths;
    for (const QString &name : QDir(dir).entryList({QStringLiteral("*.png")}, QDir::Files))
        paths << dir + u'/' + name;
    return paths;
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void report(const char *mode, int count, qint64 elapsedMs, int decoded)
{
    std::printf("%-8s %5d thumbnails (%d decoded) in %7lld ms = %6.2f ms each; peak RSS %ld MB\n", mode, count,
                decoded, static_cast<long long>(elapsedMs), double(elapsedMs) / qMax(1, count), peakKilobytes() / 1024);
}

QCoro::Task<int> runService(QStringList paths, QString dir)
{
    ScreenshotCacheService service({[] { return nullptr; }, dir});
    std::vector<QCoro::Task<std::optional<QImage>>> tasks;
    for (const QString &path : paths) {
        const auto id = UuidText::parse(QFileInfo(path).completeBaseName());
        tasks.push_back(service.thumbnail(*id, QStringLiteral("unused/path.png"), thumbnailSize));
    }
    int decoded = 0;
    for (auto &task : tasks) {
        const std::optional<QImage> image = co_await std::move(task);
        decoded += image ? 1 : 0;
    }
    co_return decoded;
}

// Milliseconds per picture to decode a 300-px JPEG of each screenshot.
double jpegAnchorMs(const QStringList &paths)
{
    QList<QByteArray> jpegs;
    for (const QString &path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QImage small = makeDownsampledImage(file.readAll(), thumbnailSize).value_or(QImage());
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        small.save(&buffer, "JPEG", 90);
        jpegs.append(bytes);
    }
    QElapsedTimer timer;
    timer.start();
    qint64 pixels = 0;
    for (const QByteArray &bytes : std::as_const(jpegs))
        pixels += QImage::fromData(bytes, "JPEG").width();
    const double ms = double(timer.nsecsElapsed()) / 1e6 / qMax(1, int(jpegs.size()));
    return pixels > 0 ? ms : 0;
}

int runCached(const QStringList &paths, const QString &dir)
{
    QElapsedTimer timer;
    timer.start();
    const int made = QCoro::waitFor(runService(paths, dir));
    const qint64 madeMs = timer.elapsed();
    timer.restart();
    const int decoded = QCoro::waitFor(runService(paths, dir));
    const double cachedMs = double(timer.nsecsElapsed()) / 1e6 / qMax(1, int(paths.size()));
    const double anchorMs = jpegAnchorMs(paths);
    std::printf("made %d thumbnails in %lld ms; again from the cache folder: %d, %.2f ms each; 300-px JPEG decode: "
                "%.2f ms each; ratio %.2f\n",
                made, static_cast<long long>(madeMs), decoded, cachedMs, anchorMs, cachedMs / anchorMs);
    BenchmarkReport::anchor(QStringLiteral("bench_thumbnails JPEG decode"), BenchmarkReport::ms(anchorMs) + QStringLiteral(" each"),
                            QStringLiteral("decoding a 300-px JPEG of the same picture"));
    BenchmarkReport::figure(QStringLiteral("bench_thumbnails first time"),
                            BenchmarkReport::ms(double(madeMs) / qMax(1, int(paths.size()))) + QStringLiteral(" each"));
    const double ratio = cachedMs / anchorMs;
    BenchmarkReport::result(QStringLiteral("bench_thumbnails made before"),
                            QStringLiteral("%1 each = %2× the JPEG decode").arg(BenchmarkReport::ms(cachedMs)).arg(ratio, 0, 'f', 2),
                            QStringLiteral("<= 2× the JPEG decode"), decoded == paths.size() && ratio <= 2);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: bench_thumbnails generate|service|scaled|full|cached <dir> [count]\n");
        return 2;
    }
    const QString mode = args.at(1);
    const QString dir = args.at(2);
    QElapsedTimer timer;

    if (mode == QLatin1String("generate")) {
        const int count = args.size() > 3 ? args.at(3).toInt() : 2000;
        QDir().mkpath(dir);
        QList<int> seeds;
        for (int i = 0; i < count; ++i)
            seeds << i;
        timer.start();
        QtConcurrent::blockingMap(seeds, [&dir](int seed) {
            screenshot(seed).save(dir + u'/' + UuidText::lower(QUuid::createUuid()) + QStringLiteral(".png"));
        });
        std::printf("generated %d screenshots in %lld ms\n", count, static_cast<long long>(timer.elapsed()));
        return 0;
    }

    const QStringList paths = files(dir);
    int decoded = 0;
    timer.start();
    if (mode == QLatin1String("cached"))
        return runCached(paths, dir);
    if (mode == QLatin1String("service")) {
        decoded = QCoro::waitFor(runService(paths, dir));
    } else if (mode == QLatin1String("scaled") || mode == QLatin1String("full")) {
        const bool scaled = mode == QLatin1String("scaled");
        for (const QString &path : paths) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = file.readAll();
            QImage image;
            if (scaled) {
                image = makeDownsampledImage(bytes, thumbnailSize).value_or(QImage());
            } else {
                const QImage full = QImage::fromData(bytes);
                image = full.scaled(thumbnailSize, thumbnailSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            }
            decoded += image.isNull() ? 0 : 1;
        }
    } else {
        return 2;
    }
    report(qPrintable(mode), int(paths.size()), timer.elapsed(), decoded);
    return 0;
}
