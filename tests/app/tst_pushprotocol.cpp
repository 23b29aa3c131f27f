#include "FakeBackend.h"
#include "FakeBackendSession.h"
#include "MacPushService.h"
#include "PushEndpoint.h"
#include "UserDefaults.h"

#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using Outcome = PushEndpoint::Outcome;

using FakeBackendSession::await;

namespace {

const QByteArray deviceID("0C6F4B2A-9D1E-4F3A-8B7C-5E2D1A0F9B8C");
const QByteArray secret("abcdefghijklmnopqrstuvwxyzABCDEFGHIJ0123-_x");

} // namespace

Q_DECLARE_METATYPE(Outcome)

// The wire contract of the push API: bodies, headers, how each answer is judged, and the
// device's push identity.
class TestPushProtocol : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void registrationBodyKeepsTheMemberOrder()
    {
        PushEndpoint::Registration registration;
        registration.deviceID = QString::fromLatin1(deviceID);
        registration.deviceSecret = QString::fromLatin1(secret);
        registration.subscription.token = QStringLiteral("000fabff");
        registration.utcOffsetMinutes = -570;
        registration.enable = true;
        QCOMPARE(registration.encode(),
                 QByteArray(R"({"device_id":")" + deviceID + R"(","device_secret":")" + secret
                            + R"(","platform":"macos","subscription":{"token":"000fabff","environment":"production"},)"
                              R"("utc_offset_minutes":-570,"enable":true})"));
        QCOMPARE(PushEndpoint::Removal({QString::fromLatin1(deviceID), QString::fromLatin1(secret)}).encode(),
                 QByteArray(R"({"device_id":")" + deviceID + R"(","device_secret":")" + secret + R"("})"));
    }

    void utcOffsetInMinutes_data()
    {
        QTest::addColumn<int>("offsetSeconds");
        QTest::addColumn<int>("minutes");
        QTest::newRow("UTC+05:45") << 5 * 3600 + 45 * 60 << 345;
        QTest::newRow("UTC-09:30") << -(9 * 3600 + 30 * 60) << -570;
        QTest::newRow("UTC") << 0 << 0;
        QTest::newRow("truncated toward zero") << -(9 * 3600 + 30 * 60 + 30) << -570;
    }

    void utcOffsetInMinutes()
    {
        QFETCH(int, offsetSeconds);
        QFETCH(int, minutes);
        const QDateTime now(QDate(2026, 7, 1), QTime(12, 0), Qt::UTC);
        QCOMPARE(MacPushService::utcOffsetMinutes(QTimeZone(offsetSeconds), now), minutes);
    }

    void deviceTokenIsLowerCaseHex()
    {
        QCOMPARE(MacPushService::deviceTokenText(QByteArray::fromHex("000fabff")), QStringLiteral("000fabff"));
        QCOMPARE(MacPushService::deviceTokenText(QByteArray(32, '\x0a')), QStringLiteral("0a").repeated(32));
    }

    void settingsDecoding_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<bool>("growthEnabled");
        QTest::newRow("null endpoint") << QByteArray(R"({"endpoint":null})") << true << false;
        QTest::newRow("no endpoint") << QByteArray("{}") << true << false;
        QTest::newRow("endpoint without flag") << QByteArray(R"({"endpoint":{}})") << false << false;
        QTest::newRow("extra members") << QByteArray(R"({"endpoint":{"growth_enabled":true},"other":1})") << true << true;
        QTest::newRow("off") << QByteArray(R"({"endpoint":{"growth_enabled":false}})") << true << false;
        QTest::newRow("flag of another type") << QByteArray(R"({"endpoint":{"growth_enabled":"yes"}})") << false << false;
        QTest::newRow("endpoint not an object") << QByteArray(R"({"endpoint":3})") << false << false;
        QTest::newRow("array") << QByteArray("[]") << false << false;
        QTest::newRow("not JSON") << QByteArray("<html>") << false << false;
    }

    void settingsDecoding()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, decodes);
        QFETCH(bool, growthEnabled);
        const std::optional<PushEndpoint::Settings> settings = PushEndpoint::Settings::decode(body);
        QCOMPARE(settings.has_value(), decodes);
        if (settings)
            QCOMPARE(settings->growthEnabled(), growthEnabled);
    }

    void endpointIsTheWebHostsPushPath()
    {
        QNetworkAccessManager network;
        const PushEndpoint endpoint(QUrl(QStringLiteral("https://vorla.app/somewhere?x=1#top")), &network);
        QCOMPARE(endpoint.url(), QUrl(QStringLiteral("https://vorla.app/api/push")));
        // The device id is a query value: it can never add a query item of its own.
        const QUrl settings = endpoint.settingsUrl(QStringLiteral("A B&enable=1#x"));
        QCOMPARE(settings.query(QUrl::FullyEncoded), QStringLiteral("device_id=A%20B%26enable%3D1%23x"));
        QCOMPARE(endpoint.settingsUrl(QString::fromLatin1(deviceID)).toString(),
                 QStringLiteral("https://vorla.app/api/push?device_id=") + QString::fromLatin1(deviceID));
    }

    void requestsCarryTheirHeaders()
    {
        FakeBackend fake;
        fake.on("POST", "/api/push", ScriptedResponse::json(QJsonObject{}));
        fake.on("GET", "/api/push", ScriptedResponse::json(QJsonObject{{"endpoint", QJsonValue::Null}}));
        fake.on("DELETE", "/api/push", ScriptedResponse::json(QJsonObject{}));
        QNetworkAccessManager network;
        const PushEndpoint endpoint(fake.url(), &network);
        PushEndpoint::Registration registration{QString::fromLatin1(deviceID), QString::fromLatin1(secret)};
        registration.subscription.token = QStringLiteral("00ff");

        QCOMPARE(await(endpoint.sendRegistration(registration, QStringLiteral("access-1"))), Outcome::success);
        QCOMPARE(await(endpoint.fetchSettings(QString::fromLatin1(deviceID), QStringLiteral("access-1"))),
                 std::optional<bool>(false));
        QCOMPARE(await(endpoint.sendRemoval({QString::fromLatin1(deviceID), QString::fromLatin1(secret)})),
                 Outcome::success);

        const QList<RecordedRequest> requests = fake.requests();
        QCOMPARE(requests.size(), 3);
        QCOMPARE(requests[0].method, QStringLiteral("POST"));
        QCOMPARE(requests[0].header("Authorization"), QByteArray("Bearer access-1"));
        QCOMPARE(requests[0].header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(requests[0].body, registration.encode());
        QCOMPARE(requests[1].method, QStringLiteral("GET"));
        QCOMPARE(requests[1].rawQuery, QStringLiteral("device_id=") + QString::fromLatin1(deviceID));
        QCOMPARE(requests[1].header("Authorization"), QByteArray("Bearer access-1"));
        QVERIFY(requests[1].body.isEmpty());
        QCOMPARE(requests[2].method, QStringLiteral("DELETE"));
        QCOMPARE(requests[2].path, QStringLiteral("/api/push"));
        QVERIFY(!requests[2].hasHeader("Authorization"));
        QCOMPARE(requests[2].header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(requests[2].body, QByteArray(R"({"device_id":")" + deviceID + R"(","device_secret":")" + secret + R"("})"));
    }

    void answersAreJudged_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<Outcome>("registration");
        QTest::addColumn<Outcome>("removal");
        QTest::newRow("200") << 200 << Outcome::success << Outcome::success;
        QTest::newRow("201") << 201 << Outcome::rejected << Outcome::rejected;
        QTest::newRow("204") << 204 << Outcome::rejected << Outcome::rejected;
        QTest::newRow("401") << 401 << Outcome::rejected << Outcome::rejected;
        QTest::newRow("500") << 500 << Outcome::rejected << Outcome::rejected;
    }

    void answersAreJudged()
    {
        QFETCH(int, status);
        QFETCH(Outcome, registration);
        QFETCH(Outcome, removal);
        FakeBackend fake;
        const ScriptedResponse answer = status == 204 ? ScriptedResponse::empty(204)
                                                      : ScriptedResponse::json(QJsonObject{}, status);
        fake.on("POST", "/api/push", answer);
        fake.on("DELETE", "/api/push", answer);
        QNetworkAccessManager network;
        const PushEndpoint endpoint(fake.url(), &network);
        QCOMPARE(await(endpoint.sendRegistration({QString::fromLatin1(deviceID), QString::fromLatin1(secret)},
                                                 QStringLiteral("t"))),
                 registration);
        QCOMPARE(await(endpoint.sendRemoval({QString::fromLatin1(deviceID), QString::fromLatin1(secret)})), removal);
    }

    void settingsCountOnlyASuccessfulStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<std::optional<bool>>("growthEnabled");
        const QByteArray on(R"({"endpoint":{"growth_enabled":true}})");
        QTest::newRow("200 on") << 200 << on << std::optional<bool>(true);
        QTest::newRow("200 null endpoint") << 200 << QByteArray(R"({"endpoint":null})") << std::optional<bool>(false);
        QTest::newRow("200 undecodable") << 200 << QByteArray(R"({"endpoint":{}})") << std::optional<bool>();
        QTest::newRow("500 with a decodable body") << 500 << on << std::optional<bool>();
        QTest::newRow("404") << 404 << on << std::optional<bool>();
    }

    void settingsCountOnlyASuccessfulStatus()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(std::optional<bool>, growthEnabled);
        FakeBackend fake;
        fake.on("GET", "/api/push", ScriptedResponse{status, {{"Content-Type", "application/json"}}, body});
        QNetworkAccessManager network;
        const PushEndpoint endpoint(fake.url(), &network);
        QCOMPARE(await(endpoint.fetchSettings(QString::fromLatin1(deviceID), QStringLiteral("t"))), growthEnabled);
    }

    void noAnswerIsUnreachable()
    {
        QNetworkAccessManager network;
        // Nothing listens on port 1 of this computer.
        const PushEndpoint endpoint(QUrl(QStringLiteral("http://127.0.0.1:1")), &network);
        QCOMPARE(await(endpoint.sendRegistration({QString::fromLatin1(deviceID), QString::fromLatin1(secret)},
                                                 QStringLiteral("t"))),
                 Outcome::unreachable);
        QCOMPARE(await(endpoint.sendRemoval({QString::fromLatin1(deviceID), QString::fromLatin1(secret)})),
                 Outcome::unreachable);
        QCOMPARE(await(endpoint.fetchSettings(QString::fromLatin1(deviceID), QStringLiteral("t"))), std::nullopt);
    }

    void deviceIdentityIsMadeOnceAndKept()
    {
        QTemporaryDir dir;
        UserDefaults defaults(dir.filePath(QStringLiteral("defaults.ini")));
        FakeBackendSession::Session session{QString()};
        MacPushService::Environment environment;
        environment.defaults = &defaults;
        environment.clock = &session.clock;
        environment.client = session.client.get();
        environment.webHost = session.fake.url();

        QString id;
        QString madeSecret;
        {
            MacPushService service(environment);
            id = defaults.stringValue(QLatin1String(MacPushService::deviceIDKey));
            madeSecret = defaults.stringValue(QLatin1String(MacPushService::deviceSecretKey));
            QCOMPARE(service.deviceID(), id);
        }
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                     .match(id)
                     .hasMatch(),
                 qPrintable(id));
        QVERIFY2(QRegularExpression(QStringLiteral("^[A-Za-z0-9_-]{43}$")).match(madeSecret).hasMatch(),
                 qPrintable(madeSecret));

        // A later start takes both as stored, whatever their form.
        defaults.setString(QLatin1String(MacPushService::deviceIDKey), QStringLiteral("not-a-uuid"));
        MacPushService again(environment);
        QCOMPARE(again.deviceID(), QStringLiteral("not-a-uuid"));
        QCOMPARE(defaults.stringValue(QLatin1String(MacPushService::deviceSecretKey)), madeSecret);

        // A stored value that is not text is replaced.
        defaults.setInt(QLatin1String(MacPushService::deviceSecretKey), 7);
        MacPushService replaced(environment);
        QCOMPARE(defaults.stringValue(QLatin1String(MacPushService::deviceSecretKey)).size(), 43);
    }
};

QTEST_GUILESS_MAIN(TestPushProtocol)
#include "tst_pushprotocol.moc"
