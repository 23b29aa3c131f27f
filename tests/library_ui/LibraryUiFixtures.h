#pragma once

#include "CloudSampleImageLoader.h"
#include "Sample.h"
#include "SavedSample.h"
#include "ScreenshotCacheService.h"

#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

// Designs and saves for the library views' tests.
namespace LibraryUiFixtures {

// A UUID whose upper-case text ends in `n` (after `prefix`, which leads the text).
inline QUuid uuid(int n, QStringView prefix = u"00000000")
{
    return QUuid(prefix.toString() + QStringLiteral("-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

// 2026-01-01 12:00 UTC, the clock of PageSnapshot, moved by `seconds`.
inline QDateTime at(qint64 seconds = 0)
{
    return QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC).addSecs(seconds);
}

inline QByteArray tokensWithColors(const QStringList &hexes)
{
    QJsonArray colors;
    for (const QString &hex : hexes)
        colors.append(QJsonObject{{"hex", hex}, {"role", "primary"}});
    return QJsonDocument(QJsonObject{{"colors", colors}}).toJson(QJsonDocument::Compact);
}

inline Sample sample(const QUuid &id, const QString &name, const QDateTime &createdAt = at())
{
    Sample s;
    s.id = id;
    s.name = name;
    s.categoryName = QStringLiteral("Cards");
    s.createdAt = createdAt;
    s.updatedAt = createdAt;
    return s;
}

inline SavedSample save(const QUuid &saveID, const QString &name, const QDateTime &savedAt = at())
{
    SavedSample s;
    s.saveID = saveID;
    s.sampleID = QUuid::createUuidV5(saveID, QStringLiteral("design"));
    s.name = name;
    s.categoryName = QStringLiteral("Cards");
    s.savedAt = savedAt;
    return s;
}

// A `size` PNG in one colour with a white band, written to `path`.
inline bool writePng(const QString &path, QSize size, QColor colour = QColor(0x45, 0x87, 0xec))
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    for (int y = size.height() / 3; y < size.height() / 2; ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(0xf8, 0xf8, 0xf8));
    }
    return image.save(path, "PNG");
}

// A screenshot cache on a folder of the test's own, with nothing to download from: a design
// whose PNG is in the folder loads, any other fails.
struct CacheFixture
{
    QTemporaryDir folder;
    ScreenshotCacheService cache{{[] { return nullptr; }, folder.path() + QStringLiteral("/ScreenshotCache")}};

    CacheFixture() { CloudSampleImageLoader::setCache(&cache); }
    ~CacheFixture() { CloudSampleImageLoader::setCache(nullptr); }

    void addScreenshot(const QUuid &id, QSize size = {320, 200}, QColor colour = QColor(0x45, 0x87, 0xec))
    {
        QVERIFY(writePng(cache.cacheDirectory() + u'/' + ScreenshotCacheService::cacheFileName(id), size, colour));
    }
};

} // namespace LibraryUiFixtures
