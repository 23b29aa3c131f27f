#include "AccountFixture.h"
#include "Analytics.h"
#include "FakeBackendSession.h"
#include "IPhoneAppBannerState.h"
#include "IPhoneAppPromotion.h"
#include "IPhoneAppStatus.h"
#include "QRCodeImage.h"
#include "RecordingAnalyticsClient.h"
#include "RecordingUrlOpener.h"
#include "ServiceEndpoints.h"
#include "UserDefaults.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <zbar.h>

using namespace zbar; // the decoder's C interface, wrapped in a namespace for C++

using FakeBackendSession::Session;

using FakeBackendSession::await;

namespace {

const QString userA = QStringLiteral("5b1e2c3d-4a5b-6c7d-8e9f-a0b1c2d3e4f5");
const QString userB = QStringLiteral("9a8b7c6d-5e4f-4a3b-2c1d-0e9f8a7b6c5d");

ScriptedResponse profile(const QJsonValue &hasUsedIOS)
{
    return ScriptedResponse::json(QJsonObject{{"has_used_ios", hasUsedIOS}});
}

ScriptedResponse devices(const QJsonArray &rows)
{
    return ScriptedResponse::json(rows);
}

// The text of the QR code in `image` (one pixel per module), read back with a decoder.
QString decode(const QImage &code)
{
    const int scale = 4;
    const int quiet = 4 * scale;
    QImage image(code.width() * scale + 2 * quiet, code.height() * scale + 2 * quiet, QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < code.height() * scale; ++y) {
        for (int x = 0; x < code.width() * scale; ++x)
            image.scanLine(y + quiet)[x + quiet] = code.constScanLine(y / scale)[x / scale];
    }
    QByteArray raw;
    for (int y = 0; y < image.height(); ++y)
        raw.append(reinterpret_cast<const char *>(image.constScanLine(y)), image.width());

    zbar_image_scanner_t *scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    zbar_image_t *zimage = zbar_image_create();
    zbar_image_set_format(zimage, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(zimage, unsigned(image.width()), unsigned(image.height()));
    zbar_image_set_data(zimage, raw.constData(), unsigned(raw.size()), nullptr);
    QString text;
    if (zbar_scan_image(scanner, zimage) > 0) {
        const zbar_symbol_t *symbol = zbar_image_first_symbol(zimage);
        text = QString::fromUtf8(zbar_symbol_get_data(symbol));
    }
    zbar_image_destroy(zimage);
    zbar_image_scanner_destroy(scanner);
    return text;
}

} // namespace

class TestIPhoneApp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dismissalList_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("dismissed");
        QTest::addColumn<QString>("appended");
        QTest::newRow("empty") << "" << "c" << false << "c";
        QTest::newRow("others") << "a,b" << "c" << false << "a,b,c";
        QTest::newRow("listed") << "a,b" << "b" << true << "a,b,b";
        QTest::newRow("empty pieces") << ",a," << "a" << true << "a,a";
        QTest::newRow("empty pieces, another user") << ",a," << "b" << false << "a,b";
        QTest::newRow("letter case counts") << "A" << "a" << false << "A,a";
        QTest::newRow("whole pieces only") << "ab,ca" << "a" << false << "ab,ca,a";
    }

    void dismissalList()
    {
        QFETCH(QString, list);
        QFETCH(QString, key);
        QFETCH(bool, dismissed);
        QFETCH(QString, appended);
        QCOMPARE(IPhoneAppBannerState::isDismissed(list, key), dismissed);
        QCOMPARE(IPhoneAppBannerState::appendingDismissal(list, key), appended);
    }

    void statusWithoutASession()
    {
        Session session{QString()};
        IPhoneAppStatus status(session.client.get());
        status.setState(false, QUuid::fromString(userA));
        await(status.load());
        QCOMPARE(status.hasUsedIPhone(), std::nullopt);
        QCOMPARE(status.loadedFor(), std::nullopt);
        QVERIFY(session.fake.requests().isEmpty());
    }

    void statusAnswers_data()
    {
        QTest::addColumn<ScriptedResponse>("profileAnswer");
        QTest::addColumn<std::optional<ScriptedResponse>>("deviceAnswer");
        QTest::addColumn<std::optional<bool>>("hasUsedIPhone");
        QTest::addColumn<bool>("settled");
        QTest::newRow("used") << profile(true) << std::optional<ScriptedResponse>() << std::optional<bool>(true) << true;
        QTest::newRow("not used, an iPhone token")
            << profile(false) << std::optional(devices({QJsonObject{{"platform", "ios"}}})) << std::optional<bool>(true)
            << true;
        QTest::newRow("unknown, no token") << profile(QJsonValue::Null) << std::optional(devices({}))
                                           << std::optional<bool>(false) << true;
        QTest::newRow("device query fails")
            << profile(false) << std::optional(ScriptedResponse::error(500, "XX000", "down")) << std::optional<bool>(false)
            << true;
        QTest::newRow("device answer not a list")
            << profile(false) << std::optional(ScriptedResponse::json(QJsonObject{})) << std::optional<bool>(false) << true;
        QTest::newRow("no profile row") << ScriptedResponse::json(QJsonArray{}) << std::optional<ScriptedResponse>()
                                        << std::optional<bool>() << false;
        QTest::newRow("profile query fails") << ScriptedResponse::error(500, "XX000", "down")
                                             << std::optional<ScriptedResponse>() << std::optional<bool>() << false;
        QTest::newRow("flag of another type") << profile("yes") << std::optional<ScriptedResponse>()
                                              << std::optional<bool>() << false;
    }

    void statusAnswers()
    {
        QFETCH(ScriptedResponse, profileAnswer);
        QFETCH(std::optional<ScriptedResponse>, deviceAnswer);
        QFETCH(std::optional<bool>, hasUsedIPhone);
        QFETCH(bool, settled);
        Session session(userA);
        session.fake.on("GET", "/rest/v1/profiles", profileAnswer);
        if (deviceAnswer)
            session.fake.on("GET", "/rest/v1/device_tokens", *deviceAnswer);
        IPhoneAppStatus status(session.client.get());
        await(status.load());
        QCOMPARE(status.hasUsedIPhone(), hasUsedIPhone);
        QCOMPARE(status.loadedFor(), settled ? std::optional(QUuid::fromString(userA)) : std::nullopt);

        const QList<RecordedRequest> profiles = session.fake.requestsTo("GET", "/rest/v1/profiles");
        QCOMPARE(profiles.size(), 1);
        QCOMPARE(profiles[0].rawQuery, QStringLiteral("select=has_used_ios&id=eq.") + userA.toUpper());
        QCOMPARE(profiles[0].header("Accept"), QByteArray("application/vnd.pgrst.object+json"));
        const QList<RecordedRequest> tokens = session.fake.requestsTo("GET", "/rest/v1/device_tokens");
        QCOMPARE(tokens.size(), deviceAnswer ? 1 : 0);
        if (deviceAnswer) {
            QCOMPARE(tokens[0].rawQuery, QStringLiteral("select=platform&user_id=eq.") + userA.toUpper()
                                             + QStringLiteral("&platform=eq.ios&limit=1"));
        }
    }

    void anotherUserHidesTheOldAnswerAtOnce()
    {
        Session session(userA);
        session.holdRequestsTo(QStringLiteral("/rest/v1/profiles"));
        IPhoneAppStatus status(session.client.get());
        status.setState(false, QUuid::fromString(userB));
        bool done = false;
        [](IPhoneAppStatus *s, bool *finished) -> QCoro::Task<> {
            co_await s->load();
            *finished = true;
        }(&status, &done);
        QTRY_COMPARE(session.fake.heldCount(), 1);
        QCOMPARE(status.hasUsedIPhone(), std::nullopt); // the earlier user's answer is gone
        session.fake.answerHeld(profile(true));
        QTRY_VERIFY(done);
        QCOMPARE(status.hasUsedIPhone(), std::optional<bool>(true));
        QCOMPARE(status.loadedFor(), std::optional(QUuid::fromString(userA)));
    }

    void aWithdrawnLoadChangesNothing()
    {
        Session session(userA);
        session.fake.on("GET", "/rest/v1/profiles", profile(false));
        session.holdRequestsTo(QStringLiteral("/rest/v1/device_tokens"));
        IPhoneAppStatus status(session.client.get());
        status.setState(true, QUuid::fromString(userA));
        const TaskHandle load = TaskHandle::start([&status](CancelToken cancel) { return status.load(cancel); });
        QTRY_COMPARE(session.fake.heldCount(), 1);
        load.cancel();
        session.fake.answerHeld(devices({}));
        QTRY_VERIFY(load.isFinished());
        QCOMPARE(status.hasUsedIPhone(), std::optional<bool>(true));
    }

    void bannerShowsUntilTheUserDismissesIt()
    {
        AccountTest::AccountFixture account(true);
        AuthManager *manager = account.startReady();
        QVERIFY(manager);
        QTemporaryDir dir;
        UserDefaults defaults(dir.filePath(QStringLiteral("defaults.ini")));
        defaults.setString(QStringLiteral("iphoneAppBannerDismissedFor"), QStringLiteral(",11111111-2222-3333-4444-555555555555,"));
        auto analytics = std::make_shared<RecordingAnalyticsClient>();
        Analytics::setClient(analytics);
        IPhoneAppStatus status(account.client.get());

        IPhoneAppBannerState banner;
        banner.setDefaults(&defaults);
        banner.setStatus(&status);
        QVERIFY(!banner.shouldShow()); // nobody signed in here yet
        banner.setAuthManager(manager);
        QCOMPARE(banner.userKey(), AccountTest::userId.toLower());
        QVERIFY(!banner.shouldShow()); // undecided
        status.setState(true, QUuid::fromString(AccountTest::userId));
        QVERIFY(!banner.shouldShow());
        status.setState(false, QUuid::fromString(AccountTest::userId));
        QVERIFY(banner.shouldShow());

        banner.showCode();
        QVERIFY(banner.showsCode());
        banner.dismiss();
        QVERIFY(!banner.shouldShow());
        const QString stored = QStringLiteral("11111111-2222-3333-4444-555555555555,") + AccountTest::userId.toLower();
        QCOMPARE(banner.dismissedFor(), stored);
        QCOMPARE(defaults.stringValue(QStringLiteral("iphoneAppBannerDismissedFor")), stored);

        banner.recordViewed();
        QStringList events;
        for (const auto &capture : analytics->captures()) {
            QCOMPARE(capture.properties.value("app").toString(), QStringLiteral("iphone"));
            QCOMPARE(capture.properties.value("surface").toString(), QStringLiteral("my_vorla_banner"));
            events.append(capture.event);
        }
        QCOMPARE(events, (QStringList{"download_app_clicked", "download_app_prompt_dismissed", "download_app_prompt_viewed"}));

        // Another banner on this computer reads the dismissal.
        IPhoneAppBannerState later;
        later.setDefaults(&defaults);
        later.setStatus(&status);
        later.setAuthManager(manager);
        QVERIFY(!later.shouldShow());
        Analytics::setClient(nullptr);
    }

    void anActiveBannerLoadsForItsUser()
    {
        AccountTest::AccountFixture account(true);
        AuthManager *manager = account.startReady();
        QVERIFY(manager);
        account.fake.on("GET", "/rest/v1/profiles", profile(false));
        account.fake.on("GET", "/rest/v1/device_tokens", devices({}));
        QTemporaryDir dir;
        UserDefaults defaults(dir.filePath(QStringLiteral("defaults.ini")));
        IPhoneAppStatus status(account.client.get());
        IPhoneAppBannerState banner;
        banner.setDefaults(&defaults);
        banner.setStatus(&status);
        banner.setAuthManager(manager);
        QVERIFY(account.fake.requestsTo("GET", "/rest/v1/device_tokens").isEmpty()); // not on screen
        banner.setActive(true);
        QTRY_VERIFY(banner.shouldShow());
    }

    void theCodeReadsBackAsTheStorePage()
    {
        const QString text = ServiceEndpoints::current().companionAppStoreURL.toString(QUrl::FullyEncoded);
        QCOMPARE(IPhoneAppPromotion::appStoreURL(), ServiceEndpoints::current().companionAppStoreURL);
        const QImage code = QRCodeImage::makeImage(text);
        QVERIFY(!code.isNull());
        QCOMPARE(code.width(), code.height());
        QCOMPARE((code.width() - 21) % 4, 0); // a QR symbol: 21 modules plus 4 per version
        QCOMPARE(decode(code), text);
        QVERIFY(QRCodeImage::makeImage(QString(8000, u'x')).isNull()); // too long for any code
    }

    void openInTheAppStoreRecordsAndOpens()
    {
        auto analytics = std::make_shared<RecordingAnalyticsClient>();
        Analytics::setClient(analytics);
        RecordingUrlOpener opener;
        IPhoneAppPromotion::openAppStore();
        QCOMPARE(opener.opened(), QList<QUrl>{ServiceEndpoints::current().companionAppStoreURL});
        QCOMPARE(analytics->captures().size(), 1);
        QCOMPARE(analytics->captures()[0].event, QStringLiteral("download_app_clicked"));
        QCOMPARE(analytics->captures()[0].properties.value("surface").toString(), QStringLiteral("qr_card"));
        QCOMPARE(analytics->captures()[0].properties.value("app").toString(), QStringLiteral("iphone"));
        Analytics::setClient(nullptr);
    }
};

QTEST_MAIN(TestIPhoneApp)
#include "tst_iphoneapp.moc"
