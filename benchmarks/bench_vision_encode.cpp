// Encoding a screenshot for an analysis request: PNG + Base64 time per size, and the longest
// stall of the GUI thread while the request body is made on the thread pool.
//
//   QT_QPA_PLATFORM=offscreen bench_vision_encode [runs]   (3 runs per size by default)
#include "VisionService.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A busy interface: a gradient backdrop, a grid of cards with text, a toolbar, and a photo
// (noise, which PNG cannot shrink) over a quarter of the width.
QImage interfaceShot(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient backdrop(0, 0, width, height);
    backdrop.setColorAt(0, QColor(0x1b, 0x1d, 0x2b));
    backdrop.setColorAt(1, QColor(0x2d, 0x1f, 0x3a));
    painter.fillRect(image.rect(), backdrop);
    painter.fillRect(0, 0, width, height / 18, QColor(0x11, 0x12, 0x1a));
    const int card = width / 7;
    for (int row = 0; row * card * 3 / 4 < height; ++row) {
        for (int column = 0; column < 6; ++column) {
            const QRect box(column * card + card / 4, height / 12 + row * card * 3 / 4, card - card / 8, card / 2);
            painter.setBrush(QColor::fromHsv((column * 47 + row * 31) % 360, 90, 200));
            painter.setPen(Qt::NoPen);
            painter.drawRoundedRect(box, 18, 18);
            painter.setPen(Qt::white);
            painter.drawText(box.adjusted(16, 16, -16, -16), Qt::TextWordWrap,
                             QStringLiteral("Card %1·%2 — quarterly revenue, 12 open issues").arg(row).arg(column));
        }
    }
    painter.end();
    QRandomGenerator random(7);
    for (int y = height / 6; y < height * 5 / 6; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = width * 3 / 4; x < width; ++x)
            line[x] = qRgb(random.bounded(256), (x + y) % 256, random.bounded(96));
    }
    return image;
}

// CPU time the calling thread has used so far.
qint64 threadCpuNs()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return (qint64(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1'000'000'000
           + (qint64(usage.ru_utime.tv_usec) + usage.ru_stime.tv_usec) * 1'000;
}

double medianMs(std::vector<qint64> nanoseconds)
{
    std::sort(nanoseconds.begin(), nanoseconds.end());
    return double(nanoseconds[nanoseconds.size() / 2]) / 1e6;
}

struct StallProbe
{
    QTimer timer;
    QElapsedTimer sinceTick;
    qint64 longestNs = 0;

    StallProbe()
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            longestNs = std::max(longestNs, sinceTick.nsecsElapsed());
            sinceTick.restart();
        });
    }
    void start()
    {
        longestNs = 0;
        sinceTick.start();
        timer.start();
    }
    double stop()
    {
        timer.stop();
        return double(longestNs) / 1e6;
    }
};

void measure(int width, int height, int runs, StallProbe &probe)
{
    const QImage image = interfaceShot(width, height);
    std::vector<qint64> encodeNs;
    qsizetype base64Size = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        const std::optional<QByteArray> base64 = VisionService::pngBase64(image);
        encodeNs.push_back(clock.nsecsElapsed());
        base64Size = base64 ? base64->size() : 0;
    }

    double longestStall = 0;
    std::vector<qint64> bodyNs;
    std::vector<qint64> guiCpuNs;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        const qint64 cpuBefore = threadCpuNs();
        probe.start();
        const VisionResult<EncodedRequestBody> body = QCoro::waitFor(VisionService::openAIRequestBody(image));
        longestStall = std::max(longestStall, probe.stop());
        guiCpuNs.push_back(threadCpuNs() - cpuBefore);
        bodyNs.push_back(clock.nsecsElapsed());
        if (!body)
            std::printf("encoding failed: %s\n", qPrintable(body.error().message()));
    }

    std::printf("%5d x %-5d  PNG + Base64 %7.1f ms (%4.1f MB Base64)  request body off-thread %7.1f ms  "
                "GUI-thread CPU %5.1f ms  longest GUI-thread stall %5.1f ms %s\n",
                width, height, medianMs(encodeNs), double(base64Size) / 1e6, medianMs(bodyNs), medianMs(guiCpuNs),
                longestStall, longestStall > 16 ? "(over 16 ms)" : "(target: under 16 ms)");
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    StallProbe probe;
    // What the machine gives an idle event loop, for comparison.
    const qint64 cpuBefore = threadCpuNs();
    probe.start();
    QTimer::singleShot(1000, &app, &QCoreApplication::quit);
    app.exec();
    const double idleGap = probe.stop();
    std::printf("idle event loop for 1 s: GUI-thread CPU %.1f ms (the 1 ms probe itself), longest gap between "
                "ticks %.1f ms\n",
                double(threadCpuNs() - cpuBefore) / 1e6, idleGap);
    measure(2880, 1800, runs, probe);
    measure(5120, 2880, runs, probe);
    return 0;
}
