#include "CloudSampleImageLoader.h"
#include "LibraryTestFixture.h"
#include "LibraryUiFixtures.h"
#include "PageSnapshot.h"
#include "SavedSamplesService.h"
#include "ScreenshotCacheService.h"
#include "StorageImageLoader.h"

#include <QBuffer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace LibraryUiFixtures;

namespace {

ScriptedResponse png(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    for (int y = size.height() / 4; y < size.height() / 3; ++y) {
        for (int x = size.width() / 8; x < size.width() * 7 / 8; ++x)
            image.setPixel(x, y, qRgb(0xf8, 0xf8, 0xf8));
    }
    ScriptedResponse response = ScriptedResponse::empty(200);
    QBuffer buffer(&response.body);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return response.withHeader("Content-Type", "image/png");
}

QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

const QStringList palette{"#F25C54", "#F7B267", "#4587EC", "#2A9D8F", "#264653", "#E9C46A"};

} // namespace

// Draws the library's cards, rows, saved design detail and screenshot viewer to
// <build>/snapshots/library_ui/.
class TestLibraryUiGallery : public QObject
{
    Q_OBJECT

    // Avatars are public objects of the configured project: here, a local server.
    FakeBackend m_project;
    LibraryTest::Fixture m_backend;
    QTemporaryDir m_cacheFolder;
    std::unique_ptr<ScreenshotCacheService> m_cache;

    Sample design(int n, const QString &name, qint64 age, std::optional<QString> path)
    {
        Sample s = sample(uuid(n), name, at(-age));
        s.screenshotPath = std::move(path);
        s.tokensData = tokensWithColors(palette);
        return s;
    }

    // An own design whose screenshot is in the cache folder.
    Sample cachedDesign(int n, const QString &name, qint64 age, QColor colour)
    {
        Sample s = design(n, name, age, QStringLiteral("u1/%1.png").arg(n));
        writePng(m_cache->cacheDirectory() + u'/' + ScreenshotCacheService::cacheFileName(s.id), {640, 400}, colour);
        return s;
    }

    static void write(PageSnapshot &snapshot, const QString &page, const QString &state)
    {
        QVERIFY2(snapshot.write(page, state), qPrintable(page + u'-' + state + QStringLiteral(": ") + snapshot.failure()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("VORLA_BACKEND_URL", m_project.url().toString().toUtf8());
        m_project.on("GET", "/storage/v1/object/public/avatars/ana.png", png({96, 96}, QColor(0x1d, 0xbb, 0x9c)));
        m_project.on("GET", "/shots/saved.png", png({900, 560}, QColor(0x26, 0x46, 0x53)));
        m_backend.fake.on("GET", "/storage/v1/object/authenticated/screenshots/saved/1.png",
                          png({1200, 760}, QColor(0x2a, 0x9d, 0x8f)));
        m_backend.fake.on("GET", "/storage/v1/object/authenticated/screenshots/u1/waiting.png", ScriptedResponse::held());

        StorageImageLoader::Environment images;
        images.backend = [this] { return m_backend.client.get(); };
        images.currentUserId = [] { return LibraryTest::userA; };
        StorageImageLoader::shared().setEnvironment(images);
        m_cache = std::make_unique<ScreenshotCacheService>(ScreenshotCacheService::Environment{
            [this] { return m_backend.client.get(); }, m_cacheFolder.path() + QStringLiteral("/ScreenshotCache")});
        CloudSampleImageLoader::setCache(m_cache.get());
    }

    void cleanupTestCase()
    {
        // Let the held download fail, so the cache is idle when it goes.
        while (m_backend.fake.heldCount() > 0)
            m_backend.fake.answerHeld(ScriptedResponse::error(404, "404", "gone"));
        QTRY_COMPARE(m_cache->activeLoads(), 0);
        CloudSampleImageLoader::setCache(nullptr);
        m_cache.reset();
    }

    void listRows()
    {
        QVariantList rows;
        Sample favourite = cachedDesign(1, QStringLiteral("Checkout summary"), 3 * 3600, QColor(0xf2, 0x5c, 0x54));
        favourite.isFavorite = true;
        favourite.note = QStringLiteral("Clear totals; the pay button stays in reach");
        favourite.categoryName = QStringLiteral("Forms");
        rows << QVariant::fromValue(favourite);
        Sample plain = design(2, QStringLiteral("Onboarding carousel with a very long name that never wraps onto a second line"),
                              2 * 86400, std::nullopt);
        plain.tokensData = tokensWithColors({"#264653", "#E9C46A"});
        plain.categoryName = QStringLiteral("Onboarding");
        rows << QVariant::fromValue(plain);
        Sample failed = design(3, QStringLiteral("Settings list"), 40 * 86400, QStringLiteral("u1/gone.png"));
        failed.tokensData = QByteArray("not tokens");
        failed.categoryName = QStringLiteral("Settings");
        rows << QVariant::fromValue(failed);

        PageSnapshot snapshot(QStringLiteral("library_ui"));
        const QByteArray qml = "import QtQuick\nimport Vorla.LibraryUi\n"
                               "Column { property var rows; padding: 10; spacing: 20\n"
                               "  Repeater { model: rows\n"
                               "    LibraryListRow { required property var modelData; width: 620; sample: modelData } } }\n";
        QVERIFY2(snapshot.loadData(qml, {{"rows", rows}}, {640, 230}), qPrintable(snapshot.failure()));
        write(snapshot, "LibraryListRow", "rows");
    }

    void sampleCards_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("loaded") << "loaded";
        QTest::newRow("failed") << "failed";
        QTest::newRow("waiting") << "waiting";
        QTest::newRow("no-screenshot") << "no-screenshot";
    }
    void sampleCards()
    {
        QFETCH(QString, state);
        Sample s = state == u"loaded" ? cachedDesign(10, QStringLiteral("Pricing table"), 2 * 86400, QColor(0x45, 0x87, 0xec))
                   : state == u"failed" ? design(11, QStringLiteral("Pricing table"), 2 * 86400, QStringLiteral("u1/gone.png"))
                   : state == u"waiting" ? design(12, QStringLiteral("Pricing table"), 2 * 86400, QStringLiteral("u1/waiting.png"))
                                         : design(13, QStringLiteral("Pricing table"), 2 * 86400, std::nullopt);
        s.isFavorite = state == u"loaded";
        PageSnapshot snapshot(QStringLiteral("library_ui"));
        QVERIFY2(snapshot.load("Vorla.LibraryUi", "SampleCard",
                               {{"sample", QVariant::fromValue(s)}, {"isSelected", state == u"loaded"}}, {260, 250}),
                 qPrintable(snapshot.failure()));
        if (state != u"waiting") {
            write(snapshot, "SampleCard", state);
            return;
        }
        // The download never answers: the spinner stays.
        QTRY_COMPARE(m_backend.fake.heldCount(), 1);
        QCOMPARE(snapshot.item("sampleCardImage")->property("phase").toInt(), int(CloudSampleImageLoader::Waiting));
        QVERIFY(snapshot.qml().warnings().isEmpty());
        QVERIFY(snapshot.window()->grabWindow().save(snapshot.path("SampleCard", state)));
    }

    void expandedImage()
    {
        PageSnapshot snapshot(QStringLiteral("library_ui"));
        const Sample s = cachedDesign(20, QStringLiteral("Dashboard"), 86400, QColor(0x2a, 0x9d, 0x8f));
        QVERIFY2(snapshot.load("Vorla.LibraryUi", "ExpandedCloudSampleImage",
                               {{"sample", QVariant::fromValue(s)}, {"name", s.name}}, {504, 400}),
                 qPrintable(snapshot.failure()));
        write(snapshot, "ExpandedCloudSampleImage", "loaded");
    }

    void savedCard()
    {
        SavedSample s = save(uuid(30), QStringLiteral("Music player"));
        s.ownerDisplayName = QStringLiteral("Ana Lima");
        s.ownerUsername = QStringLiteral("ana");
        s.ownerAvatarPath = QStringLiteral("ana.png");
        s.screenshotURL = QUrl(m_project.url().toString() + QStringLiteral("/shots/saved.png"));
        PageSnapshot snapshot(QStringLiteral("library_ui"));
        QVERIFY2(snapshot.load("Vorla.LibraryUi", "SavedSampleCard", {{"sample", QVariant::fromValue(s)}}, {260, 250}),
                 qPrintable(snapshot.failure()));
        write(snapshot, "SavedSampleCard", "loaded");

        s.ownerDisplayName.reset();
        s.ownerUsername.reset();
        s.ownerAvatarPath.reset();
        s.screenshotURL = QUrl(m_project.url().toString() + QStringLiteral("/shots/missing.png"));
        snapshot.root()->setProperty("sample", QVariant::fromValue(s));
        snapshot.root()->setProperty("isSelected", true);
        write(snapshot, "SavedSampleCard", "failed-unknown-owner");
    }

    void savedDetail()
    {
        m_backend.fake.on(
            "GET", "/rest/v1/saves",
            ScriptedResponse::json(QJsonArray{QJsonObject{
                {"id", LibraryTest::uuid(1)},
                {"sample_id", LibraryTest::uuid(101)},
                {"created_at", "2025-12-30T10:00:00.000Z"},
                {"samples", QJsonObject{{"id", LibraryTest::uuid(101)}, {"is_public", true}, {"name", "Music player"},
                                        {"category_name", "Media"}, {"screenshot_path", "saved/1.png"},
                                        {"color_hexes", QJsonArray::fromStringList(palette)},
                                        {"profiles", QJsonObject{{"username", "ana"}, {"display_name", "Ana Lima"},
                                                                 {"avatar_path", "ana.png"}}}}}}}));
        SavedSamplesService service(*m_backend.client, m_backend.notifications);
        LibraryTest::await(service.refresh());
        QCOMPARE(service.savedSampleCount(), 1);

        PageSnapshot snapshot(QStringLiteral("library_ui"));
        const QByteArray qml = "import QtQuick\nimport Vorla.LibraryUi\nimport Vorla.JudgmentUi\n"
                               "SavedSampleDetail { judgeButton: Component { JudgeDesignButton {} } }\n";
        QVERIFY2(snapshot.loadData(qml, {{"service", QVariant::fromValue(&service)}}, {760, 820}),
                 qPrintable(snapshot.failure()));
        write(snapshot, "SavedSampleDetail", "placeholder");

        snapshot.root()->setProperty("savedSampleID", LibraryTest::uuid(1));
        write(snapshot, "SavedSampleDetail", "save");

        QQuickItem *screenshot = snapshot.item("screenshotButton");
        QTest::mouseMove(snapshot.window(), centreOf(screenshot));
        QTRY_COMPARE(snapshot.item("expandBadge")->opacity(), 1.0);
        write(snapshot, "SavedSampleDetail", "hovered");

        QTest::mouseClick(snapshot.window(), Qt::LeftButton, {}, centreOf(screenshot));
        QTRY_VERIFY(snapshot.item("closeButton"));
        QTRY_COMPARE(snapshot.item("viewerSlot")->opacity(), 1.0);
        write(snapshot, "ExpandedAsyncScreenshot", "opened");

        QTest::mouseClick(snapshot.window(), Qt::LeftButton, {}, centreOf(snapshot.item("zoomInButton")));
        QTest::mouseClick(snapshot.window(), Qt::LeftButton, {}, centreOf(snapshot.item("zoomInButton")));
        QTRY_COMPARE(snapshot.item("imageLayer")->scale(), 1.5);
        write(snapshot, "ExpandedAsyncScreenshot", "zoomed");

        QTest::mouseClick(snapshot.window(), Qt::LeftButton, {}, centreOf(snapshot.item("closeButton")));
        QTRY_VERIFY(!snapshot.item("closeButton"));
        QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
    }
};

QTEST_MAIN(TestLibraryUiGallery)
#include "tst_libraryui_gallery.moc"
