#include "FakeBackendSession.h"
#include "InMemoryKeyStore.h"
#include "JsonAssert.h"
#include "KeychainStatus.h"
#include "SkillBeaconTokenCache.h"
#include "SkillsExporter.h"

#include <QRegularExpression>
#include <QTest>

namespace {

const QString userId = QStringLiteral("5B1E2C3D-4A5B-6C7D-8E9F-A0B1C2D3E4F5");
const QString account = QStringLiteral("skill_beacon_token.5b1e2c3d-4a5b-6c7d-8e9f-a0b1c2d3e4f5");
const QString rpcPath = QStringLiteral("/rest/v1/rpc/register_skill_beacon_token");

// A key store whose writes can be refused and whose reads can run a hook first.
class ScriptedKeyStore final : public KeyStore
{
public:
    InMemoryKeyStore items;
    bool refuseWrites = false;
    std::function<void()> onRead;

    QCoro::Task<qint32> write(QString account, QByteArray data, bool allowsInteraction) override
    {
        if (refuseWrites)
            co_return KeychainStatus::InteractionNotAllowed;
        QCoro::Task<qint32> writing = items.write(account, data, allowsInteraction);
        const qint32 status = co_await std::move(writing);
        co_return status;
    }
    QCoro::Task<KeyStoreReadResult> read(QString account, bool allowsInteraction) override
    {
        if (onRead)
            onRead();
        QCoro::Task<KeyStoreReadResult> reading = items.read(account, allowsInteraction);
        const KeyStoreReadResult result = co_await std::move(reading);
        co_return result;
    }
    QCoro::Task<qint32> remove(QString account) override
    {
        QCoro::Task<qint32> removing = items.remove(account);
        const qint32 status = co_await std::move(removing);
        co_return status;
    }
};

struct BeaconFixture
{
    FakeBackendSession::Session session{userId};
    std::shared_ptr<ScriptedKeyStore> store = std::make_shared<ScriptedKeyStore>();
    std::shared_ptr<QString> user = std::make_shared<QString>(userId.toLower());

    BeaconFixture()
    {
        session.fake.on("POST", rpcPath, ScriptedResponse::empty(204));
        SkillBeaconTokenCache::setCachedSkillBeaconToken(std::nullopt);
    }

    SkillsExporter::Environment environment()
    {
        SkillsExporter::Environment e;
        e.backend = [this] { return session.client.get(); };
        e.currentUserId = [user = user] { return *user; };
        e.keychain = [store = store] { return KeychainStore(store); };
        return e;
    }

    void ensure() { QCoro::waitFor(SkillsExporter::ensureSkillBeaconToken(environment())); }

    QList<RecordedRequest> registrations() const { return session.fake.requestsTo("POST", rpcPath); }
};

} // namespace

class TestSkillBeacon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tokenFromRandomBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("token");
        QByteArray counting;
        QByteArray high;
        for (int i = 0; i < 24; ++i) {
            counting.append(char(i));
            high.append(char(200 + i));
        }
        QTest::newRow("0..23") << counting << "vsk_AAECAwQFBgcICQoLDA0ODxAREhMUFRYX";
        QTest::newRow("200..223 uses - and _") << high << "vsk_yMnKy8zNzs_Q0dLT1NXW19jZ2tvc3d7f";
    }

    void tokenFromRandomBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, token);
        QCOMPARE(SkillsExporter::makeSkillBeaconToken(bytes), token);
    }

    void newTokensHaveTheTokenForm()
    {
        const QString a = SkillsExporter::makeSkillBeaconToken();
        const QString b = SkillsExporter::makeSkillBeaconToken();
        QVERIFY(QRegularExpression("^vsk_[A-Za-z0-9_-]{32}$").match(a).hasMatch());
        QVERIFY(a != b);
    }

    void hashIsLowercaseSha256OfTheUtf8Bytes()
    {
        QCOMPARE(SkillsExporter::skillBeaconTokenHash("vsk_AAECAwQFBgcICQoLDA0ODxAREhMUFRYX"),
                 "39df0f1a47505eaec7ca9457197593be8aa2be9470313961046e61e3bad55a22");
    }

    // First sign-in on this computer: a token is made, stored under the user's key, recorded
    // and registered as its digest and prefix.
    void firstSignInCreatesAndRegisters()
    {
        BeaconFixture f;
        f.ensure();
        QVERIFY(f.store->items.items().contains(account));
        const QString token = QString::fromUtf8(f.store->items.items().value(account));
        QVERIFY(QRegularExpression("^vsk_[A-Za-z0-9_-]{32}$").match(token).hasMatch());
        QCOMPARE(SkillsExporter::currentSkillBeaconToken(f.environment()), token);

        const QList<RecordedRequest> calls = f.registrations();
        QCOMPARE(calls.size(), 1);
        VORLA_COMPARE_JSON(calls.first().json(), QJsonObject({{"p_token_hash", SkillsExporter::skillBeaconTokenHash(token)},
                                                              {"p_token_prefix", token.left(16)}}));
        QVERIFY(!calls.first().body.contains(token.toUtf8()));
    }

    void storedTokenIsReusedAndRegisteredAgain()
    {
        BeaconFixture f;
        QCoro::waitFor(f.store->items.write(account, "vsk_AAECAwQFBgcICQoLDA0ODxAREhMUFRYX", true));
        f.ensure();
        f.ensure();
        QCOMPARE(f.store->items.items().value(account), "vsk_AAECAwQFBgcICQoLDA0ODxAREhMUFRYX");
        QCOMPARE(f.registrations().size(), 2);
        QCOMPARE(f.registrations().last().json().toObject().value("p_token_prefix").toString(), "vsk_AAECAwQFBgcI");
    }

    void noTokenWithoutAUsableKeychainItem_data()
    {
        QTest::addColumn<int>("scenario");
        QTest::newRow("keychain refuses reading") << 0;
        QTest::newRow("stored data is not UTF-8") << 1;
        QTest::newRow("new token cannot be saved") << 2;
        QTest::newRow("user signs out meanwhile") << 3;
        QTest::newRow("another user signs in meanwhile") << 4;
        QTest::newRow("nobody signed in") << 5;
    }

    void noTokenWithoutAUsableKeychainItem()
    {
        QFETCH(int, scenario);
        BeaconFixture f;
        if (scenario == 0)
            f.store->items.setFailure(KeychainStatus::AuthFailed);
        if (scenario == 1)
            QCoro::waitFor(f.store->items.write(account, QByteArray("\xff\xfe\xfd", 3), true));
        if (scenario == 2)
            f.store->refuseWrites = true;
        if (scenario == 3)
            f.store->onRead = [user = f.user] { user->clear(); };
        if (scenario == 4)
            f.store->onRead = [user = f.user] { *user = QStringLiteral("11111111-2222-4333-8444-555555555555"); };
        if (scenario == 5)
            f.user->clear();
        f.ensure();
        QVERIFY(!SkillBeaconTokenCache::cachedSkillBeaconToken());
        QVERIFY(f.registrations().isEmpty());
        if (scenario == 1)
            QCOMPARE(f.store->items.items().value(account), QByteArray("\xff\xfe\xfd", 3));
        if (scenario == 2)
            QVERIFY(f.store->items.items().isEmpty());
    }

    // A failed registration is logged without the token, and the token stays usable.
    void failedRegistrationKeepsTheToken()
    {
        BeaconFixture f;
        f.session.fake.on("POST", rpcPath, ScriptedResponse::error(500, "XX000", "database is down"));
        QTest::ignoreMessage(QtWarningMsg, "Skill beacon registration failed: database is down");
        f.ensure();
        QVERIFY(SkillsExporter::currentSkillBeaconToken(f.environment()).has_value());
    }

    void currentTokenBelongsToTheSignedInUser()
    {
        BeaconFixture f;
        QCOMPARE(SkillsExporter::currentSkillBeaconToken(f.environment()), std::nullopt);
        SkillBeaconTokenCache::setCachedSkillBeaconToken(SkillBeaconToken{userId, "vsk_x"});
        QCOMPARE(SkillsExporter::currentSkillBeaconToken(f.environment()), std::optional<QString>("vsk_x"));
        *f.user = QStringLiteral("11111111-2222-4333-8444-555555555555");
        QCOMPARE(SkillsExporter::currentSkillBeaconToken(f.environment()), std::nullopt);
        f.user->clear();
        QCOMPARE(SkillsExporter::currentSkillBeaconToken(f.environment()), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestSkillBeacon)
#include "tst_skillbeacon.moc"
