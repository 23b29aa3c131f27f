// The local service's design analysis of a 2880×1800 screenshot (target: at most 150 ms),
// measured on the decoded picture and with the PNG decoding included, median of the runs.
//
//   QT_QPA_PLATFORM=offscreen bench_local_analysis [runs]   (9 runs by default)
#include "BenchmarkReport.h"
#include "AnalyzeImageFunction.h"
#include "ImageAnalysis.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A dense dashboard at 2x: sidebar, cards with text, a chart, and a photo of noise.
QImage screenshot()
{
    QImage image(2880, 1800, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient backdrop(0, 0, 2880, 1800);
    backdrop.setColorAt(0, QColor(0x0f, 0x17, 0x2a));
    backdrop.setColorAt(1, QColor(0x1e, 0x1b, 0x4b));
    painter.fillRect(image.rect(), backdrop);
    painter.fillRect(0, 0, 500, 1800, QColor(0x1e, 0x29, 0x3b));
    QFont font = painter.font();
    font.setPixelSize(28);
    painter.setFont(font);
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 4; ++column) {
            const QRect box(560 + column * 570, 80 + row * 340, 530, 300);
            painter.setBrush(QColor::fromHsv((column * 53 + row * 29) % 360, 120, 220));
            painter.setPen(Qt::NoPen);
            painter.drawRoundedRect(box, 24, 24);
            painter.setPen(Qt::white);
            painter.drawText(box.adjusted(28, 28, -28, -28), Qt::TextWordWrap,
                             QStringLiteral("Revenue %1·%2 — 12 open issues, 3 reviews due this week").arg(row).arg(column));
        }
    }
    painter.end();
    QRandomGenerator random(11);
    for (int y = 1200; y < 1750; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 40; x < 460; ++x)
            line[x] = qRgb(random.bounded(256), (x + y) % 256, random.bounded(128));
    }
    return image;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    const QImage image = screenshot();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");

    std::vector<double> analysis;
    std::vector<double> withDecoding;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const QJsonObject tokens = ImageAnalysis::analyze(image);
        analysis.push_back(timer.nsecsElapsed() / 1e6);
        if (tokens.isEmpty())
            return 1;
        timer.restart();
        const auto decoded = AnalyzeImageFunction::decode(png, {});
        if (!decoded)
            return 1;
        ImageAnalysis::analyze(*decoded);
        withDecoding.push_back(timer.nsecsElapsed() / 1e6);
    }
    const double analysed = median(analysis);
    std::printf("local analysis 2880x1800: %.1f ms (target <= 150 ms) %s\n", analysed, analysed <= 150 ? "ok" : "SLOW");
    std::printf("with PNG decoding (%lld KB): %.1f ms\n", static_cast<long long>(png.size() / 1024), median(withDecoding));
    BenchmarkReport::result(QStringLiteral("bench_local_analysis"),
                            QStringLiteral("%1 (%2 with PNG decoding)")
                                .arg(BenchmarkReport::ms(analysed), BenchmarkReport::ms(median(withDecoding))),
                            QStringLiteral("<= 150 ms"), analysed <= 150);
    return analysed <= 150 ? 0 : 2;
}
