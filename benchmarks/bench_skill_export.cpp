// A skills export of 1,000 designs whose screenshots are already in hand into the three tools'
// folders: the time to build one document, the time of the whole run (downloads answered at
// once, then documents, backups, images, manifest and anti-slop skill), and the longest time
// the GUI thread's event loop was kept from running meanwhile.
#include "SkillsExporter.h"
#include "SystemClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int sampleCount = 1000;
constexpr int imageBytes = 40 * 1024;

QUuid uuid(int n)
{
    return QUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

QByteArray tokens(int i)
{
    DesignTokens t;
    t.colors = {{QStringLiteral("#%1").arg(i * 7919 % 0xFFFFFF, 6, 16, QLatin1Char('0')), "background"},
                {QStringLiteral("#%1").arg(i * 104729 % 0xFFFFFF, 6, 16, QLatin1Char('0')), "primary"}};
    t.fontSize = QString::number(12 + i % 10);
    t.fontWeight = QString::number(300 + (i % 5) * 100);
    t.padding = QString::number(4 + i % 30);
    t.spacing = "8 16";
    t.borderRadius = QString::number(i % 20);
    t.shadow = "0 4 12 rgba(0,0,0,0.1)";
    return *t.toJson();
}

QList<Sample> library()
{
    const QStringList categories{"Cards", "Navigation", "Settings", "Forms", "Dashboards", "cards"};
    QList<Sample> samples;
    for (int i = 0; i < sampleCount; ++i) {
        Sample s;
        s.id = uuid(i);
        s.name = QStringLiteral("Design %1").arg(i);
        s.categoryName = categories.at(i % categories.size());
        s.createdAt = QDateTime(QDate(2025, 1, 1), QTime(12, 0), Qt::UTC).addSecs(i * 3600);
        s.isFavorite = i % 10 == 0;
        s.note = QStringLiteral("Calm spacing and a clear hierarchy, number %1.").arg(i);
        s.tagsRaw = "card, pricing, dark";
        s.platform = "website";
        s.projectID = i % 4 == 0 ? std::optional<QUuid>(uuid(100000 + i % 8)) : std::nullopt;
        s.screenshotPath = QStringLiteral("user/%1.png").arg(i);
        s.tokensData = tokens(i);
        samples.append(s);
    }
    return samples;
}

QList<Project> projects()
{
    QList<Project> list;
    for (int p = 0; p < 8; ++p)
        list.append(Project{uuid(100000 + p), QStringLiteral("Project %1").arg(p), "folder", {}, {}, {}});
    return list;
}

QByteArray image(int i)
{
    QByteArray bytes("\x89PNG\r\n\x1a\n", 8);
    bytes.resize(imageBytes);
    QRandomGenerator generator(i);
    for (qsizetype b = 8; b < bytes.size(); ++b)
        bytes[b] = char(generator.bounded(256));
    return bytes;
}

QCoro::Task<FetchedImageDataResult> cachedImage(std::shared_ptr<QHash<QString, QByteArray>> images, QUrl url)
{
    FetchedImageDataResult result = FetchedImageData{images->value(url.path().section(u'/', -1))};
    co_return result;
}

// Runs one export and reports its wall time and the longest stall of the event loop.
void timeExport(const SkillsExporter &exporter, const QList<Sample> &samples, const QList<Project> &list,
                const char *label)
{
    QElapsedTimer sinceTick;
    qint64 longestStall = 0;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestStall = std::max(longestStall, sinceTick.restart());
    });
    VorlaExportConfig config;
    config.includeAntiSlop = true;
    config.scopedProfiles = QMap<QString, QString>{{"dashboard", "Dense tables."}, {"landing page", "Big type."}};

    QElapsedTimer wall;
    wall.start();
    sinceTick.start();
    ticker.start();
    QCoro::waitFor(exporter.exportSkills(samples, QStringLiteral("Calm, editorial."), list, config,
                                         QStringLiteral("vsk_AAECAwQFBgcICQoLDA0ODxAREhMUFRYX")));
    ticker.stop();
    std::printf("%s: %lld ms, longest GUI-thread stall %lld ms\n", label, static_cast<long long>(wall.elapsed()),
                static_cast<long long>(longestStall));
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);

    const QList<Sample> samples = library();
    const QList<Project> list = projects();
    auto images = std::make_shared<QHash<QString, QByteArray>>();
    for (int i = 0; i < sampleCount; ++i)
        images->insert(QStringLiteral("%1.png").arg(i), image(i));

    SkillsExporter::Environment environment;
    environment.backend = [] { return nullptr; };
    environment.currentUserId = [] { return QStringLiteral("5b1e2c3d-4a5b-6c7d-8e9f-a0b1c2d3e4f5"); };
    environment.fetchImageData = [images](QUrl url) { return cachedImage(images, std::move(url)); };
    SystemClock clock;
    environment.clock = &clock;
    const SkillsExporter exporter(environment);

    QElapsedTimer build;
    build.start();
    const QString document = SkillsExporter::buildSkillMarkdown(samples, QStringLiteral("Calm, editorial."), list,
                                                                exporter.claudePath(), std::nullopt,
                                                                VorlaExportConfig(), QDateTime::currentDateTime());
    std::printf("document of %d designs: %lld ms, %lld KB\n", sampleCount, static_cast<long long>(build.elapsed()),
                static_cast<long long>(document.toUtf8().size() / 1024));

    timeExport(exporter, samples, list, "first export into 3 folders");
    timeExport(exporter, samples, list, "second export (backups, images replaced)");
    return 0;
}
