#include "LibraryNotifications.h"
#include "PendingWork.h"
#include "FakeBackend.h"
#include "ImageFixtures.h"
#include "KitWindow.h"
#include "NotificationCenter.h"
#include "ProfileURL.h"
#include "QmlTestHelper.h"
#include "RecordingAnalyticsClient.h"
#include "Analytics.h"
#include "StorageImageLoader.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace {

using namespace KitWindow;

ScriptedResponse imageResponse(const QByteArray &bytes)
{
    ScriptedResponse response = ScriptedResponse::empty(200);
    response.body = bytes;
    return response.withHeader("Content-Type", "image/png");
}

enum Phase { Empty, Success, Failure };

} // namespace

// The kit's remote-image views and account menu in QML.
class TestUiKitRemote : public QObject
{
    Q_OBJECT

    FakeBackend m_fake;

private Q_SLOTS:
    void initTestCase()
    {
        StorageImageLoader::Environment environment;
        environment.backend = [] { return nullptr; };
        environment.currentUserId = [] { return QStringLiteral("user-1"); };
        StorageImageLoader::shared().setEnvironment(environment);
        m_fake.on("GET", "/img/photo.png", imageResponse(pngBytes(400, 200)));
        QImage seeThrough(40, 20, QImage::Format_ARGB32);
        seeThrough.fill(QColor(0x45, 0x87, 0xec, 128));
        m_fake.on("GET", "/img/clear.png", imageResponse(pngOf(seeThrough)));
    }

    void everyComponentLoadsWithoutWarnings_data()
    {
        QTest::addColumn<QString>("type");
        for (const char *type : {"StorageAsyncImage", "ShellAvatar", "DesignTile", "ProfileLink", "ShellRailButton",
                                 "ShellRailUpdateButton", "ShellUploadButton", "AccountMenu", "MotionPlayerView",
                                 "LickSweep", "TrafficLightPositioner"})
            QTest::newRow(type) << QString::fromLatin1(type);
    }

    void everyComponentLoadsWithoutWarnings()
    {
        QFETCH(QString, type);
        QmlTestHelper qml;
        auto *window = qobject_cast<QQuickWindow *>(
            qml.loadData(inWindow("Item { anchors.fill: parent; " + type.toUtf8() + " {} }")));
        QVERIFY2(window, qPrintable(qml.warnings().join('\n')));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->grabWindow(); // one whole frame: polish, sync and render
        PendingWork::finish();
        QVERIFY2(qml.warnings().isEmpty(), qPrintable(qml.warnings().join('\n')));
    }

    // Empty without a URL (and nothing requested), Success once loaded, Failure for a 404; a
    // second view of a cached image starts in Success. Only a shown picture without an alpha
    // channel is opaque.
    void storageImagePhases()
    {
        const int before = m_fake.requests().size();
        QmlTestHelper qml;
        const QByteArray base = m_fake.url().toString().toUtf8();
        auto *window = qobject_cast<QQuickWindow *>(qml.loadData(inWindow(
            "Column {\n"
            " StorageAsyncImage { objectName: \"none\"; width: 50; height: 50 }\n"
            " StorageAsyncImage { objectName: \"ok\"; width: 50; height: 50; maxPixelSize: 100; url: \"" + base + "/img/photo.png\" }\n"
            " StorageAsyncImage { objectName: \"bad\"; width: 50; height: 50; url: \"" + base + "/img/missing.png\" }\n"
            " StorageAsyncImage { objectName: \"clear\"; width: 50; height: 50; url: \"" + base + "/img/clear.png\" }\n"
            "}")));
        QVERIFY2(window, qPrintable(qml.warnings().join('\n')));
        QQuickItem *ok = find(window, "ok");
        QTRY_COMPARE(ok->property("phase").toInt(), int(Success));
        QCOMPARE(ok->property("sourceSize").toSize(), QSize(100, 50));
        QCOMPARE(ok->property("opaque").toBool(), true);
        QTRY_COMPARE(find(window, "bad")->property("phase").toInt(), int(Failure));
        QVERIFY(!find(window, "bad")->property("errorString").toString().isEmpty());
        QCOMPARE(find(window, "bad")->property("opaque").toBool(), false);
        QTRY_COMPARE(find(window, "clear")->property("phase").toInt(), int(Success));
        QCOMPARE(find(window, "clear")->property("opaque").toBool(), false);
        QCOMPARE(find(window, "none")->property("phase").toInt(), int(Empty));
        QCOMPARE(find(window, "none")->property("opaque").toBool(), false);
        QCOMPARE(m_fake.requests().size(), before + 3);

        QObject *again = qml.loadData("import Vorla.UiKit\nStorageAsyncImage { maxPixelSize: 100; url: \"" + base
                                      + "/img/photo.png\" }\n");
        QCOMPARE(again->property("phase").toInt(), int(Success)); // at once, from the cache
        QCOMPARE(again->property("loading").toBool(), false);

        QSignalSpy opaqueChanged(ok, SIGNAL(opaqueChanged()));
        ok->setProperty("url", QUrl());
        QCOMPARE(ok->property("phase").toInt(), int(Empty));
        QCOMPARE(ok->property("opaque").toBool(), false);
        QCOMPARE(opaqueChanged.size(), 1);
        QCOMPARE(m_fake.requests().size(), before + 3);
        QVERIFY2(qml.warnings().isEmpty(), qPrintable(qml.warnings().join('\n')));
    }

    // A load the loader lets go of itself (the account changed while the picture was on its
    // way) leaves the view empty and no longer loading, so nothing waits on it for ever.
    void aLoadLetGoByTheLoaderEndsLoading()
    {
        auto user = std::make_shared<QString>(QStringLiteral("user-1"));
        StorageImageLoader::Environment environment;
        environment.backend = [] { return nullptr; };
        environment.currentUserId = [user] { return *user; };
        StorageImageLoader::shared().setEnvironment(environment);
        m_fake.setHandler([](const RecordedRequest &request) -> std::optional<ScriptedResponse> {
            if (request.path == QStringLiteral("/img/held.png"))
                return std::nullopt;
            return ScriptedResponse::empty(404);
        });
        QmlTestHelper qml;
        const int before = m_fake.requests().size();
        QObject *image = qml.loadData("import Vorla.UiKit\nStorageAsyncImage { url: \"" + m_fake.url().toString().toUtf8()
                                      + "/img/held.png\" }\n");
        QVERIFY2(image, qPrintable(qml.warnings().join('\n')));
        QVERIFY(m_fake.waitForRequests(before + 1));
        QVERIFY(image->property("loading").toBool());
        *user = QStringLiteral("user-2");
        m_fake.answerHeld(imageResponse(pngBytes(40, 20)));
        QTRY_VERIFY(!image->property("loading").toBool());
        QCOMPARE(image->property("phase").toInt(), int(Empty));
        initTestCase();
    }

    void rowThumbnailLoadsThroughTheLoader()
    {
        QmlTestHelper qml;
        const QByteArray base = m_fake.url().toString().toUtf8();
        auto *window = qobject_cast<QQuickWindow *>(qml.loadData(inWindow(
            "ShellRow { objectName: \"row\"; width: 200; title: \"Checkout\"; thumbnailURL: \"" + base + "/img/photo.png\" }")));
        QVERIFY2(window, qPrintable(qml.warnings().join('\n')));
        QQuickItem *row = find(window, "row");
        QQuickItem *image = nullptr;
        for (QQuickItem *item : row->findChildren<QQuickItem *>())
            if (item->inherits("StorageAsyncImage"))
                image = item;
        QVERIFY(image);
        QTRY_COMPARE(image->property("phase").toInt(), int(Success));
        QCOMPARE(image->property("sourceSize").toSize(), QSize(48, 24));
    }

    void avatarShowsInitialsUntilTheImageLoads()
    {
        QmlTestHelper qml;
        const QByteArray base = m_fake.url().toString().toUtf8();
        auto *window = qobject_cast<QQuickWindow *>(qml.loadData(inWindow(
            "Row { ShellAvatar { objectName: \"plain\"; initials: \"AB\"; size: 40 }\n"
            " ShellAvatar { objectName: \"failed\"; initials: \"CD\"; url: \"" + base + "/img/none.png\" }\n"
            " ShellAvatar { objectName: \"photo\"; initials: \"EF\"; url: \"" + base + "/img/photo.png\" } }")));
        QVERIFY2(window, qPrintable(qml.warnings().join('\n')));
        QQuickItem *photo = find(window, "photo");
        QTRY_VERIFY(photo->property("showsImage").toBool());
        QCOMPARE(find(window, "plain")->property("showsImage").toBool(), false);
        QCOMPARE(find(window, "plain")->width(), 40.0);
        QQuickItem *failedImage = nullptr;
        for (QQuickItem *item : find(window, "failed")->findChildren<QQuickItem *>())
            if (item->inherits("StorageAsyncImage"))
                failedImage = item;
        QVERIFY(failedImage);
        QTRY_COMPARE(failedImage->property("phase").toInt(), int(Failure));
        QCOMPARE(find(window, "failed")->property("showsImage").toBool(), false);
        QVERIFY2(qml.warnings().isEmpty(), qPrintable(qml.warnings().join('\n')));
    }

    // Avatars ask for the full-size image: avatars of every size share one download and one
    // cache entry, the one a full-size view of the same picture uses.
    void avatarsShareTheFullSizeImage()
    {
        const QByteArray base = m_fake.url().toString().toUtf8();
        m_fake.on("GET", "/img/face.png", imageResponse(pngBytes(120, 90)));
        QmlTestHelper qml;
        auto *window = qobject_cast<QQuickWindow *>(qml.loadData(inWindow(
            "Row { ShellAvatar { objectName: \"small\"; size: 22; url: \"" + base + "/img/face.png\" }\n"
            " ShellAvatar { objectName: \"large\"; size: 64; url: \"" + base + "/img/face.png\" } }")));
        QVERIFY2(window, qPrintable(qml.warnings().join('\n')));
        QTRY_VERIFY(find(window, "small")->property("showsImage").toBool());
        QTRY_VERIFY(find(window, "large")->property("showsImage").toBool());
        QCOMPARE(m_fake.requestsTo("GET", "/img/face.png").size(), 1);
        const std::optional<QImage> full = StorageImageLoader::shared().cachedImage(QUrl(base + "/img/face.png"), std::nullopt);
        QVERIFY(full);
        QCOMPARE(full->size(), QSize(120, 90));
    }

    void accountMenuDismissesFirstThenActs_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("expected");
        QTest::newRow("settings") << "settingsItem" << "dismiss settings";
        QTest::newRow("find people") << "findPeopleItem" << "dismiss open:library";
        QTest::newRow("updates") << "updatesItem" << "dismiss updates";
        QTest::newRow("log out") << "logOutItem" << "dismiss signOut";
    }

    void accountMenuDismissesFirstThenActs()
    {
        QFETCH(QString, item);
        QFETCH(QString, expected);
        auto analytics = std::make_shared<RecordingAnalyticsClient>();
        Analytics::setClient(analytics);
        QStringList posted;
        QObject observer;
        NotificationCenter::defaultCenter()->observe(LibraryNotifications::openFindPeople, &observer,
                                                     [&posted](const QVariant &) { posted << "findPeople"; });
        QmlTestHelper qml;
        auto *window = qobject_cast<QQuickWindow *>(qml.loadData(inWindow(
            "property var calls: []\n"
            "AccountMenu { objectName: \"menu\"; x: 20; y: 20\n"
            " onDismiss: calls.push(\"dismiss\"); onSettings: calls.push(\"settings\")\n"
            " signOut: function() { calls.push(\"signOut\") }\n"
            " checkForUpdates: function() { calls.push(\"updates\") }\n"
            " openWindow: function(id) { calls.push(\"open:\" + id) } }")));
        QVERIFY2(window, qPrintable(qml.warnings().join('\n')));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        click(window, find(window, item.toUtf8().constData()));
        QCOMPARE(window->property("calls").toStringList().join(' '), expected);
        QCOMPARE(posted.size(), item == QLatin1String("findPeopleItem") ? 1 : 0);
        const bool signedOut = !analytics->captures().isEmpty() && analytics->captures().last().event == QLatin1String("signed_out");
        QCOMPARE(signedOut, item == QLatin1String("logOutItem"));
        Analytics::setClient(nullptr);
        QVERIFY2(qml.warnings().isEmpty(), qPrintable(qml.warnings().join('\n')));
    }

    void accountMenuLabels()
    {
        QmlTestHelper qml;
        QObject *window = qml.loadData(inWindow("AccountMenu {}"));
        QVERIFY2(window, qPrintable(qml.warnings().join('\n')));
        QStringList labels;
        for (const char *name : {"settingsItem", "findPeopleItem", "updatesItem", "logOutItem"})
            labels << find(window, name)->property("text").toString();
        QCOMPARE(labels, QStringList({"Settings…", "Find People", "Check for Updates…", "Log Out"}));
    }

    void profileAddresses_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "ana" << "https://vorla.example/ana";
        QTest::newRow("cannot add pieces or a query") << "a/b?c#d" << "https://vorla.example/a%2Fb%3Fc%23d";
        QTest::newRow("dot dot stays one piece") << ".." << "https://vorla.example/..";
        QTest::newRow("none") << "" << "";
    }

    void profileAddresses()
    {
        QFETCH(QString, username);
        QFETCH(QString, expected);
        const QUrl url = ProfileURL::forUsername(username, QUrl(QStringLiteral("https://vorla.example/")));
        QCOMPARE(QString::fromUtf8(url.toEncoded()), expected);
    }

    // The address as a page shows it: host, the port when the web host has one, and the path.
    void profileAddressesAsShown_data()
    {
        QTest::addColumn<QString>("webHost");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("shown");
        QTest::newRow("hosted") << "https://vorla.app" << "walker" << "vorla.app/walker";
        QTest::newRow("local service") << "http://127.0.0.1:54321" << "walker" << "127.0.0.1:54321/walker";
        QTest::newRow("a name with a slash") << "https://vorla.app/" << "a/b" << "vorla.app/a/b";
        QTest::newRow("none") << "https://vorla.app" << "" << "";
    }

    void profileAddressesAsShown()
    {
        QFETCH(QString, webHost);
        QFETCH(QString, username);
        QFETCH(QString, shown);
        QCOMPARE(ProfileURL::shownAddress(ProfileURL::forUsername(username, QUrl(webHost))), shown);
    }

    // A row's picture stands in for its glyph only once it is there: while it loads and when it
    // fails the row shows the glyph, never an empty square.
    void rowShowsItsGlyphUntilThePictureIsThere()
    {
        m_fake.enqueue("GET", "/img/cover.png", ScriptedResponse::held());
        QmlTestHelper qml;
        const QByteArray base = m_fake.url().toString().toUtf8();
        auto *window = qobject_cast<QQuickWindow *>(qml.loadData(inWindow(
            "Column { width: 240\n"
            "  ShellRow { objectName: \"loading\"; width: 240; title: \"Moodboard\"; icon: \"vorla-collections\";"
            " thumbnailURL: \"" + base + "/img/cover.png\" }\n"
            "  ShellRow { objectName: \"missing\"; width: 240; title: \"Brand\"; icon: \"vorla-collections\";"
            " thumbnailURL: \"" + base + "/img/none.png\" } }")));
        QVERIFY2(window, qPrintable(qml.warnings().join('\n')));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const auto shows = [window](const char *row, const char *part) {
            return find(window, row)->findChild<QQuickItem *>(QLatin1String(part))->isVisible();
        };
        QTRY_COMPARE(m_fake.heldCount(), 1);
        QVERIFY(shows("loading", "rowGlyph") && !shows("loading", "rowThumbnail"));
        m_fake.answerHeld(imageResponse(pngBytes(64, 64)));
        QTRY_VERIFY(shows("loading", "rowThumbnail"));
        QVERIFY(!shows("loading", "rowGlyph"));
        QQuickItem *missing = find(window, "missing")->findChild<QQuickItem *>(QStringLiteral("rowPicture"));
        QTRY_COMPARE(missing->property("phase").toInt(), int(Failure));
        QVERIFY(shows("missing", "rowGlyph") && !shows("missing", "rowThumbnail"));
        QVERIFY2(qml.warnings().isEmpty(), qPrintable(qml.warnings().join('\n')));
    }
};

QTEST_MAIN(TestUiKitRemote)
#include "tst_uikit_remote.moc"
