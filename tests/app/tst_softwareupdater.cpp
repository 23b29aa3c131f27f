#include "BackendRoundTrip.h"
#include "AlertPresenter.h"
#include "FakeBackend.h"
#include "ManualClock.h"
#include "RecordingUrlOpener.h"
#include "SoftwareUpdater.h"
#include "UpdateFeedChecker.h"
#include "UpdateVersion.h"
#include "UpdaterDelegateBridge.h"
#include "UserDefaults.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

ScriptedResponse feed(const QString &version, const QString &page = QStringLiteral("https://vorla.app/releases/next"))
{
    return ScriptedResponse::json(QJsonObject{{"version", version}, {"release_page", page}});
}

// The updater of a computer running version 1.4, reading its feed from a fake server.
struct UpdaterFixture
{
    UpdaterFixture()
    {
        defaults = std::make_unique<UserDefaults>(dir.filePath(QStringLiteral("defaults.ini")));
    }

    // `withFeed` false: a build without an update feed.
    SoftwareUpdater *create(bool withFeed = true)
    {
        SoftwareUpdater::Environment environment;
        environment.defaults = defaults.get();
        environment.clock = &clock;
        if (withFeed)
            environment.feedURL = server.url().resolved(QUrl(QStringLiteral("/updates/linux.json")));
        environment.currentVersion = QStringLiteral("1.4");
        updater = std::make_unique<SoftwareUpdater>(environment);
        return updater.get();
    }

    int feedReads() const { return int(server.requestsTo("GET", "/updates/linux.json").size()); }

    // Runs the check the user asks for up to its alert.
    bool checkUntilAlert()
    {
        if (!updater->canCheckForUpdates())
            return false;
        updater->checkForUpdates();
        return QTest::qWaitFor([this] { return updater->alerts()->isPresenting(); }, 5000);
    }

    QTemporaryDir dir;
    std::unique_ptr<UserDefaults> defaults;
    ManualClock clock;
    FakeBackend server;
    std::unique_ptr<SoftwareUpdater> updater;
};

} // namespace

class TestSoftwareUpdater : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void versionsOrder_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        QTest::newRow("1.10 after 1.9") << "1.10" << "1.9" << 1;
        QTest::newRow("1.9.9 before 1.10") << "1.9.9" << "1.10" << -1;
        QTest::newRow("equal") << "2.0" << "2.0" << 0;
        QTest::newRow("trailing zero") << "1.2" << "1.2.0" << 0;
        QTest::newRow("pre-release before release") << "2.0-beta.1" << "2.0" << -1;
        QTest::newRow("pre-release after older release") << "2.0-beta.1" << "1.9" << 1;
        QTest::newRow("numeric fields numerically") << "2.0-beta.2" << "2.0-beta.10" << -1;
        QTest::newRow("words in order") << "2.0-alpha" << "2.0-beta" << -1;
        QTest::newRow("numbers before words") << "2.0-1" << "2.0-alpha" << -1;
        QTest::newRow("fewer fields first") << "2.0-beta" << "2.0-beta.1" << -1;
        QTest::newRow("build information ignored") << "1.0+build.5" << "1.0" << 0;
    }

    void versionsOrder()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        QVERIFY(UpdateVersion::parse(a).isValid());
        QCOMPARE(UpdateVersion::compare(UpdateVersion::parse(a), UpdateVersion::parse(b)), order);
        QCOMPARE(UpdateVersion::compare(UpdateVersion::parse(b), UpdateVersion::parse(a)), -order);
    }

    void unreadableVersions()
    {
        for (const char *text : {"", "v1.2", "1.x", "latest", "1..2"})
            QVERIFY2(!UpdateVersion::parse(QString::fromLatin1(text)).isValid(), text);
        QVERIFY(UpdateVersion::parse(QStringLiteral("0")).isValid());
    }

    void feedParsing_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QUrl>("page");
        QTest::newRow("version and page") << QByteArray("{\"version\":\"1.10.0\",\"release_page\":\"https://vorla.app/r/1.10\"}")
                                          << true << "1.10.0" << QUrl("https://vorla.app/r/1.10");
        QTest::newRow("page not https") << QByteArray("{\"version\":\"2.0\",\"release_page\":\"http://vorla.app/r\"}")
                                        << true << "2.0" << QUrl();
        QTest::newRow("page with a user") << QByteArray("{\"version\":\"2.0\",\"release_page\":\"https://a@vorla.app/r\"}")
                                          << true << "2.0" << QUrl();
        QTest::newRow("page a script") << QByteArray("{\"version\":\"2.0\",\"release_page\":\"javascript:x\"}")
                                       << true << "2.0" << QUrl();
        QTest::newRow("no page") << QByteArray("{\"version\":\"2.0\"}") << true << "2.0" << QUrl();
        QTest::newRow("no version") << QByteArray("{\"release_page\":\"https://vorla.app/r\"}") << false << "" << QUrl();
        QTest::newRow("version not text") << QByteArray("{\"version\":2}") << false << "" << QUrl();
        QTest::newRow("unreadable version") << QByteArray("{\"version\":\"soon\"}") << false << "" << QUrl();
        QTest::newRow("not an object") << QByteArray("[\"2.0\"]") << false << "" << QUrl();
        QTest::newRow("not JSON") << QByteArray("<html>") << false << "" << QUrl();
    }

    void feedParsing()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, readable);
        QFETCH(QString, version);
        QFETCH(QUrl, page);
        const std::optional<UpdateItem> item = UpdateFeedChecker::parseFeed(body);
        QCOMPARE(item.has_value(), readable);
        if (!item)
            return;
        QCOMPARE(item->displayVersion, version);
        QCOMPARE(item->releasePage, page);
    }

    void feedAddresses_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << QUrl("https://vorla.app/updates/linux.json") << true;
        QTest::newRow("loopback") << QUrl("http://127.0.0.1:8080/feed.json") << true;
        QTest::newRow("localhost") << QUrl("http://localhost/feed.json") << true;
        QTest::newRow("loopback v6") << QUrl("http://[::1]/feed.json") << true;
        QTest::newRow("plain http") << QUrl("http://vorla.app/feed.json") << false;
        QTest::newRow("file") << QUrl("file:///tmp/feed.json") << false;
        QTest::newRow("with a user") << QUrl("https://u:p@vorla.app/feed.json") << false;
    }

    void feedAddresses()
    {
        QFETCH(QUrl, url);
        QFETCH(bool, allowed);
        QCOMPARE(UpdateFeedChecker::isAllowedFeedURL(url), allowed);
    }

    void canCheckArrivesAfterCreation()
    {
        UpdaterFixture f;
        SoftwareUpdater *updater = f.create();
        QVERIFY(!updater->canCheckForUpdates());
        QCOMPARE(updater->updaterController()->automaticCheckInterval(), std::chrono::seconds(3600));
        QTRY_VERIFY(updater->canCheckForUpdates());
        QVERIFY(!updater->updateAvailable());
        QVERIFY(!updater->latestVersionForView().isValid());
        QCOMPARE(f.feedReads(), 0); // no check at start
    }

    void aCheckTheUserAskedForOffersTheReleasePage()
    {
        UpdaterFixture f;
        RecordingUrlOpener opener;
        f.server.on("GET", "/updates/linux.json", feed(QStringLiteral("1.10"), QStringLiteral("https://vorla.app/releases/1.10")));
        SoftwareUpdater *updater = f.create();
        QTRY_VERIFY(updater->canCheckForUpdates());
        QVERIFY(f.checkUntilAlert());
        AlertPresenter *alerts = updater->alerts();
        QCOMPARE(alerts->title(), QStringLiteral("A new version of Vorla is available"));
        QCOMPARE(alerts->message(),
                 QStringLiteral("Vorla 1.10 is available. You have 1.4. Open the release page to download it."));
        QCOMPARE(alerts->buttonsForView().size(), 2);
        QCOMPARE(alerts->buttonsForView()[1].toMap().value("title").toString(), QStringLiteral("Open Release Page"));
        QVERIFY(!updater->canCheckForUpdates()); // while the alert is up
        QTRY_VERIFY(updater->updateAvailable());
        QCOMPARE(updater->latestVersion(), std::optional<QString>(QStringLiteral("1.10")));

        alerts->answer(1);
        QTRY_VERIFY(updater->canCheckForUpdates());
        QCOMPARE(opener.opened(), QList<QUrl>{QUrl(QStringLiteral("https://vorla.app/releases/1.10"))});
        const RecordedRequest request = f.server.requestsTo("GET", "/updates/linux.json").constFirst();
        QCOMPARE(request.header("Accept"), QByteArray("application/json"));
        QVERIFY(!request.hasHeader("Authorization"));
    }

    void laterOpensNothing()
    {
        UpdaterFixture f;
        RecordingUrlOpener opener;
        f.server.on("GET", "/updates/linux.json", feed(QStringLiteral("2.0")));
        SoftwareUpdater *updater = f.create();
        QTRY_VERIFY(updater->canCheckForUpdates());
        QVERIFY(f.checkUntilAlert());
        updater->alerts()->answer(0);
        QTRY_VERIFY(updater->canCheckForUpdates());
        QVERIFY(opener.opened().isEmpty());
        QVERIFY(updater->updateAvailable());
    }

    void upToDateAndFailures_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("keepsTheEarlierFind");
        QTest::newRow("same version") << feed(QStringLiteral("1.4.0")) << QStringLiteral("You’re up to date")
                                      << QStringLiteral("Vorla 1.4 is the newest version available.") << false;
        QTest::newRow("older version") << feed(QStringLiteral("1.3")) << QStringLiteral("You’re up to date")
                                       << QStringLiteral("Vorla 1.4 is the newest version available.") << false;
        QTest::newRow("pre-release of this version")
            << feed(QStringLiteral("1.4-rc.1")) << QStringLiteral("You’re up to date")
            << QStringLiteral("Vorla 1.4 is the newest version available.") << false;
        const QString failed = QStringLiteral("Could not check for updates");
        const QString later = QStringLiteral("The update information could not be loaded. Try again later.");
        QTest::newRow("404") << ScriptedResponse::error(404, "x", "missing") << failed << later << true;
        QTest::newRow("unreadable feed") << ScriptedResponse::json(QJsonObject{{"version", "soon"}}) << failed << later
                                         << true;
    }

    void upToDateAndFailures()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(bool, keepsTheEarlierFind);
        UpdaterFixture f;
        f.server.enqueue("GET", "/updates/linux.json", feed(QStringLiteral("2.0")));
        f.server.on("GET", "/updates/linux.json", answer);
        SoftwareUpdater *updater = f.create();
        QTRY_VERIFY(updater->canCheckForUpdates());
        QVERIFY(f.checkUntilAlert());
        updater->alerts()->answer(0); // the earlier check found 2.0
        QTRY_VERIFY(updater->canCheckForUpdates());
        QVERIFY(updater->updateAvailable());

        QVERIFY(f.checkUntilAlert());
        QCOMPARE(updater->alerts()->title(), title);
        QCOMPARE(updater->alerts()->message(), message);
        updater->alerts()->answer(0);
        QTRY_VERIFY(updater->canCheckForUpdates());
        QCOMPARE(updater->updateAvailable(), keepsTheEarlierFind);
        QCOMPARE(updater->latestVersion(),
                 keepsTheEarlierFind ? std::optional<QString>(QStringLiteral("2.0")) : std::nullopt);
    }

    // A build without an update feed says so when the user asks, and never asks anyone.
    void aBuildWithoutAFeedSaysSo()
    {
        UpdaterFixture f;
        SoftwareUpdater *updater = f.create(false);
        QTRY_VERIFY(updater->canCheckForUpdates());
        QVERIFY(f.checkUntilAlert());
        QCOMPARE(updater->alerts()->title(), QStringLiteral("Could not check for updates"));
        QCOMPARE(updater->alerts()->message(),
                 QStringLiteral("No update feed is configured for this build. Update Vorla the way you installed it."));
        updater->alerts()->answer(0);
        QTRY_VERIFY(updater->canCheckForUpdates());
        f.clock.advance(3'600'000);
        QVERIFY(!updater->alerts()->isPresenting());
        QVERIFY(!updater->updateAvailable());
        QVERIFY(f.server.requests().isEmpty());
    }

    void automaticChecksRunHourlyWithoutAlerts()
    {
        UpdaterFixture f;
        f.server.on("GET", "/updates/linux.json", feed(QStringLiteral("2.0")));
        SoftwareUpdater *updater = f.create();
        f.clock.advance(3'599'000);
        QVERIFY(BackendRoundTrip::roundTrip(f.updater->findChild<QNetworkAccessManager *>(), f.server.url()));
        QCOMPARE(f.feedReads(), 0);
        f.clock.advance(1'000);
        QTRY_VERIFY(updater->updateAvailable());
        QCOMPARE(f.feedReads(), 1);
        QVERIFY(!updater->alerts()->isPresenting());
        QTRY_VERIFY(updater->canCheckForUpdates());
        f.clock.advance(3'600'000);
        QTRY_COMPARE(f.feedReads(), 2);
    }

    void theFirstAutomaticCheckFollowsTheLastOne()
    {
        UpdaterFixture f;
        f.server.on("GET", "/updates/linux.json", feed(QStringLiteral("1.4")));
        f.defaults->setDate(QLatin1String(UpdateFeedChecker::lastCheckTimeKey), f.clock.now().addSecs(-3000));
        f.create();
        f.clock.advance(599'000);
        QVERIFY(BackendRoundTrip::roundTrip(f.updater->findChild<QNetworkAccessManager *>(), f.server.url()));
        QCOMPARE(f.feedReads(), 0);
        f.clock.advance(1'000);
        QTRY_COMPARE(f.feedReads(), 1);
    }

    void bridgeOutcomesLandOnTheMainThreadLater()
    {
        UpdaterFixture f;
        SoftwareUpdater *updater = f.create();
        UpdaterDelegateBridge *bridge = updater->delegateBridge();

        bridge->didFindValidUpdate({QStringLiteral("2.0"), {}});
        QVERIFY(!updater->updateAvailable()); // not inside the callback
        QTRY_VERIFY(updater->updateAvailable());
        QCOMPARE(updater->latestVersion(), std::optional<QString>(QStringLiteral("2.0")));

        bridge->didFindValidUpdate({QStringLiteral("2.1"), {}});
        QTRY_COMPARE(updater->latestVersion(), std::optional<QString>(QStringLiteral("2.1")));

        bridge->didFindValidUpdate({QString(), {}}); // an empty text is a version, not none
        QTRY_COMPARE(updater->latestVersion(), std::optional<QString>(QString()));
        QVERIFY(updater->latestVersionForView().isValid());

        QThread *worker = QThread::create([bridge] { bridge->didNotFindUpdate(); });
        worker->start();
        worker->wait();
        delete worker;
        QTRY_VERIFY(!updater->updateAvailable());
        QCOMPARE(updater->latestVersion(), std::nullopt);
        QVERIFY(!updater->latestVersionForView().isValid());
    }

    void simulatingAnUpdateChangesNothingElse()
    {
        UpdaterFixture f;
        SoftwareUpdater *updater = f.create();
        QSignalSpy spy(updater, &SoftwareUpdater::adminSimulateUpdateChanged);
        updater->setAdminSimulateUpdate(true);
        updater->setAdminSimulateUpdate(true);
        QCOMPARE(spy.count(), 1);
        QVERIFY(!updater->updateAvailable());
        QCOMPARE(updater->latestVersion(), std::nullopt);
    }
};

QTEST_MAIN(TestSoftwareUpdater)
#include "tst_softwareupdater.moc"
