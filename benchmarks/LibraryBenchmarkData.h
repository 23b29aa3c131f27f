#pragma once

#include "BenchmarkReport.h"
#include "Sample.h"
#include "ScreenshotCacheService.h"

#include <QCoroTask>
#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <vector>

// Made-up designs and their screenshots for the library benchmarks.
namespace LibraryBenchmarkData {

inline const QStringList words{"Checkout", "pricing", "Onboarding", "settings", "Dashboard", "profile", "Music",
                               "player",   "Item",    "cart",       "Login",    "feed",      "Search", "map"};

inline QString randomName(QRandomGenerator &random)
{
    return words[random.bounded(words.size())] + u' ' + words[random.bounded(words.size())] + u' '
           + QString::number(random.bounded(200));
}

// Dates over a year, in whole minutes, so that some designs share a date.
inline QDateTime randomDate(QRandomGenerator &random)
{
    return QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC).addSecs(-60 * qint64(random.bounded(365 * 24 * 60)));
}

// A `size` screenshot per design in the cache folder ("<id>.png").
inline void writeScreenshots(const QList<Sample> &samples, const QString &folder, QSize size)
{
    QDir().mkpath(folder);
    QImage image(size, QImage::Format_RGB32);
    for (qsizetype i = 0; i < samples.size(); ++i) {
        image.fill(QColor::fromHsv(int(i * 7 % 360), 120, 200));
        QPainter(&image).fillRect(size.width() / 14, size.height() * 2 / 9, size.width() * 6 / 7, size.height() / 7,
                                  Qt::white);
        image.save(folder + u'/' + ScreenshotCacheService::cacheFileName(samples[i].id), "PNG");
    }
}

// Every thumbnail decoded once: the files are read back, the last ones stay in memory.
inline QCoro::Task<> decodeAll(ScreenshotCacheService *cache, QList<Sample> samples, int size)
{
    for (const Sample &s : samples) {
        QCoro::Task<std::optional<QImage>> loading = cache->thumbnail(s.id, s.screenshotPath, size);
        co_await std::move(loading);
    }
}

// Frame times in milliseconds, sorted: the median, the 99th percentile and the longest.
struct FrameFigures
{
    double median = 0;
    double p99 = 0;
    double longest = 0;

    static FrameFigures of(std::vector<double> frames)
    {
        if (frames.empty())
            return {};
        std::sort(frames.begin(), frames.end());
        return {frames[frames.size() / 2], frames[std::min(frames.size() - 1, frames.size() * 99 / 100)], frames.back()};
    }
};

// "median …, p99 …, longest …; N of M frames over 16 ms (K of them over 16 ms on the CPU)", for
// frame times in milliseconds and each frame's time on the CPU.
inline QString frameFigure(const std::vector<double> &frames, const std::vector<double> &cpuMs)
{
    const FrameFigures figures = FrameFigures::of(frames);
    const auto over = std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > 16; });
    const QString figure = QStringLiteral("median %1, p99 %2, longest %3; %4 of %5 frames over 16 ms")
                               .arg(BenchmarkReport::ms(figures.median), BenchmarkReport::ms(figures.p99),
                                    BenchmarkReport::ms(figures.longest))
                               .arg(over)
                               .arg(frames.size());
    return figure + BenchmarkReport::overOnTheCpu(over, cpuMs);
}

} // namespace LibraryBenchmarkData
