#pragma once

#include "ManualClock.h"
#include "SkillsExporter.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTest>

#include <ctime>
#include <memory>

// Samples, projects and an exporter environment for the skill export tests. Header-only.
namespace SkillFixtures {

inline QUuid uuid(int n)
{
    return QUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

inline QDateTime utc(int year, int month, int day, int hour = 12)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0), Qt::UTC);
}

inline Sample sample(int n, const QString &name, const QString &category, const QDateTime &createdAt)
{
    Sample s;
    s.id = uuid(n);
    s.name = name;
    s.categoryName = category;
    s.createdAt = createdAt;
    s.screenshotPath = QStringLiteral("user/%1.png").arg(n);
    return s;
}

inline Project project(int n, const QString &name)
{
    Project p;
    p.id = uuid(900 + n);
    p.name = name;
    return p;
}

inline QByteArray pngBytes(char fill = 'x')
{
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, fill);
}

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

inline QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// English month names and a time zone an hour east of UTC in winter, whatever the machine has.
inline void pinLocaleAndTimeZone()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    qputenv("TZ", "Europe/Berlin");
    tzset();
}

// Screenshots the fake download serves, by URL; every request is recorded. `onFetch` runs
// after each answer (a test signs the user out there).
struct FakeImages
{
    QHash<QString, QByteArray> byUrl;
    QStringList requested;
    std::function<void()> onFetch;
};

inline QCoro::Task<FetchedImageDataResult> fakeFetch(std::shared_ptr<FakeImages> images, QUrl url)
{
    const QString text = url.toString();
    images->requested.append(text);
    FetchedImageDataResult result = std::unexpected(StorageImageError::BadServerResponse);
    if (images->byUrl.contains(text))
        result = FetchedImageData{images->byUrl.value(text)};
    if (images->onFetch)
        images->onFetch();
    co_return result;
}

inline QString screenshotUrl(int n)
{
    return QStringLiteral("https://api.vorla.app/storage/v1/object/public/screenshots/user/%1.png").arg(n);
}

// An exporter environment on fake downloads, a manual clock and a user the test controls.
struct ExportEnvironment
{
    std::shared_ptr<FakeImages> images = std::make_shared<FakeImages>();
    std::shared_ptr<QString> user = std::make_shared<QString>(QStringLiteral("5b1e2c3d-4a5b-6c7d-8e9f-a0b1c2d3e4f5"));
    ManualClock clock{QDateTime(QDate(2026, 3, 14), QTime(15, 9, 26), Qt::UTC)};

    SkillsExporter::Environment environment()
    {
        SkillsExporter::Environment e;
        e.backend = [] { return nullptr; };
        e.currentUserId = [user = user] { return *user; };
        e.fetchImageData = [images = images](QUrl url) { return fakeFetch(images, std::move(url)); };
        e.clock = &clock;
        return e;
    }
};

} // namespace SkillFixtures
