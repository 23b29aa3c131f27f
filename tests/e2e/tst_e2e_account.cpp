// The Account page against the real local service: a name another account holds, a free one
// saved, the display name, the public profile, a new e-mail address and password, signing out,
// and signing in again with the new address and password.

#include "../settings/RecordingWindows.h"

#include "AccountSettingsModel.h"
#include "AuthManager.h"
#include "BackendClient.h"
#include "MemorySessionStorage.h"
#include "ServiceFixture.h"
#include "UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

class TestE2EAccount : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void editsTheAccount();

private:
    // Lets the client and the service talk while the manual clock moves on.
    bool settle(const std::function<bool()> &done);
    // Types `text` into the username field and lets its lookup run.
    void typeUsername(AccountSettingsModel &model, const QString &text);
    // The user's profile row as the service holds it.
    QJsonObject profileRow(const ServiceFixture::Account &account);

    std::unique_ptr<ServiceFixture> m_fixture;
    QTemporaryDir m_dir;
};

namespace {

// Starts a sign-in that runs on by itself; the account's phase and error tell how it went.
void startSignIn(AuthManager *auth, QString email, QString password)
{
    [](AuthManager *manager, QString address, QString secret) -> QCoro::Task<> {
        QCoro::Task<> signingIn = manager->signIn(address, secret);
        co_await std::move(signingIn);
    }(auth, std::move(email), std::move(password));
}

} // namespace

void TestE2EAccount::init()
{
    m_fixture = std::make_unique<ServiceFixture>();
    QVERIFY2(m_fixture->start(), qPrintable(m_fixture->error));
}

void TestE2EAccount::cleanup()
{
    m_fixture.reset();
}

bool TestE2EAccount::settle(const std::function<bool()> &done)
{
    for (int i = 0; i < 1000; ++i) {
        if (done())
            return true;
        QTest::qWait(5);
        m_fixture->clock.advance(50);
    }
    return done();
}

void TestE2EAccount::typeUsername(AccountSettingsModel &model, const QString &text)
{
    model.setDraftUsername(text);
    m_fixture->clock.advance(400);
}

QJsonObject TestE2EAccount::profileRow(const ServiceFixture::Account &account)
{
    const HttpAnswer answer = m_fixture->send("GET", "/rest/v1/profiles?select=username,display_name,is_profile_public&id=eq."
                                                         + account.id.toUtf8(),
                                              {}, {}, account.accessToken);
    return QJsonDocument::fromJson(answer.body).array().first().toObject();
}

void TestE2EAccount::editsTheAccount()
{
    // Bea's profile is public: the service shows private profiles to their owners only.
    const ServiceFixture::Account bea =
        m_fixture->signUp(QStringLiteral("bea@example.com"), QStringLiteral("secret-pass"), QStringLiteral("bea"));
    const HttpAnswer madePublic = m_fixture->rest("PATCH", "profiles?id=eq." + bea.id.toUtf8(), &bea,
                                                  R"({"is_profile_public":true})", {{"Content-Type", "application/json"}});
    QVERIFY2(madePublic.status < 300, madePublic.body.constData());
    m_fixture->signUp(QStringLiteral("ada@example.com"), QStringLiteral("secret-pass"), QStringLiteral("ada"));

    ServiceEndpoints endpoints;
    endpoints.backendProjectURL = m_fixture->url();
    endpoints.backendAnonKey = m_fixture->anonKey();
    BackendOptions options;
    options.clock = &m_fixture->clock;
    BackendClient client(endpoints, std::make_shared<MemorySessionStorage>(), options);
    AuthManager auth(&client, &m_fixture->clock);
    startSignIn(&auth, QStringLiteral("ada@example.com"), QStringLiteral("secret-pass"));
    QVERIFY(settle([&] { return auth.phase() == AuthManager::AuthPhase::ready; }));
    QCOMPARE(auth.username(), QStringLiteral("ada"));

    UserDefaults defaults(m_dir.filePath(QStringLiteral("defaults.json")));
    AccountSettingsModel model(&defaults, &m_fixture->clock);
    model.setAuthManager(&auth);

    // A name another account holds, then a free one, saved.
    model.editUsername();
    typeUsername(model, QStringLiteral("Bea"));
    QVERIFY(settle([&] { return model.usernameMark() == AccountSettingsModel::UsernameMark::Taken; }));
    QVERIFY(!model.usernameSaveEnabled());
    typeUsername(model, QStringLiteral(" Ada-Lovelace "));
    QVERIFY(settle([&] { return model.usernameMark() == AccountSettingsModel::UsernameMark::Available; }));
    model.saveUsername();
    QVERIFY(settle([&] { return model.successLine() == QLatin1String("Username updated"); }));
    QCOMPARE(auth.username(), QStringLiteral("ada-lovelace"));

    // The display name and the public profile.
    model.editDisplayName();
    model.setDraftDisplayName(QStringLiteral("  Ada L.  "));
    model.saveDisplayName();
    QVERIFY(settle([&] { return model.successLine() == QLatin1String("Display name updated"); }));
    model.setProfilePublic(true);
    QVERIFY(settle([&] { return model.successLine() == QLatin1String("Profile is now public"); }));
    const ServiceFixture::Account ada = m_fixture->signIn(QStringLiteral("ada@example.com"));
    QCOMPARE(profileRow(ada), (QJsonObject{{"username", "ada-lovelace"}, {"display_name", "Ada L."},
                                           {"is_profile_public", true}}));

    // A new e-mail address and password.
    model.editEmail();
    model.setDraftEmail(QStringLiteral("ada.new@example.com"));
    model.saveEmail();
    // Earlier saves' 3 s timers may clear the line as the clock moves on: the closed editor tells.
    QVERIFY2(settle([&] { return !model.editingEmail(); }), qPrintable(model.errorLine()));
    model.changePassword();
    model.setDraftPassword(QStringLiteral("another-pass"));
    model.savePassword();
    QVERIFY2(settle([&] { return !model.editingPassword(); }), qPrintable(model.errorLine()));
    QCOMPARE(model.errorLine(), QString());

    // Signing out ends on the onboarding window.
    RecordingWindows windows(&defaults);
    model.setWindowRouter(&windows);
    model.signOut();
    QVERIFY(settle([&] { return windows.calls.size() == 2; }));
    QCOMPARE(windows.calls, (QStringList{"dismiss library", "open onboarding"}));
    QVERIFY(!auth.isSignedIn());
    QCOMPARE(defaults.boolValue(QStringLiteral("hasCompletedOnboarding"), true), false);

    // The old password no longer works; the new one does, with the new address.
    startSignIn(&auth, QStringLiteral("ada.new@example.com"), QStringLiteral("secret-pass"));
    QVERIFY(settle([&] { return !auth.error().isEmpty(); }));
    QVERIFY(!auth.isSignedIn());
    startSignIn(&auth, QStringLiteral("ada.new@example.com"), QStringLiteral("another-pass"));
    QVERIFY(settle([&] { return auth.phase() == AuthManager::AuthPhase::ready; }));
    QCOMPARE(auth.email(), QStringLiteral("ada.new@example.com"));
    QCOMPARE(auth.username(), QStringLiteral("ada-lovelace"));
}

QTEST_MAIN(TestE2EAccount)
#include "tst_e2e_account.moc"
