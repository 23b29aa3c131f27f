#include "BackendRoundTrip.h"
#include "AccountStepController.h"
#include "AuthAnalytics.h"
#include "SignInFixture.h"
#include "SocialSignInController.h"

#include <QRegularExpression>
#include <QSignalSpy>

using namespace OnboardingTest;
using Phase = AuthManager::AuthPhase;
using Mode = AccountStepController::Mode;
using Field = AccountStepController::Field;

namespace {

const QString upperId = QStringLiteral("5B1E2C3D-4A5B-6C7D-8E9F-A0B1C2D3E4F5");
const QString googleConnect = QStringLiteral("Unable to connect to Google. Please try again or continue with email.");
const QString invalidCredentials = QStringLiteral("We couldn’t sign you in. Check your email and password, or create an account if you’re new.");
const QString tooMany = QStringLiteral("Too many attempts. Please wait a moment and try again.");
const QString weakPassword = QStringLiteral("Choose a stronger password with at least 8 characters.");

// The creation time of an account made `seconds` before the fixture clock's now.
QString createdSecondsAgo(int seconds)
{
    ManualClock reference;
    return reference.now().addSecs(-seconds).toString(Qt::ISODateWithMs);
}

QVariantMap attemptProperties(const QString &provider, const QString &mode, const QString &id)
{
    return {{"provider", provider}, {"mode", mode}, {"auth_attempt_id", id}, {"auth_flow_version", 1}};
}

QVariantMap with(QVariantMap map, const QString &key, const QVariant &value)
{
    map.insert(key, value);
    return map;
}

// The social buttons over the fixture's account.
struct SocialFixture : SignInFixture
{
    explicit SocialFixture(const QJsonObject &account = userJson(), const QString &mode = "signup")
        : SignInFixture(false, account)
    {
        fake.on("PUT", "/auth/v1/user", ScriptedResponse::json(account));
        buttons.setAuthManager(manager.get());
        buttons.setClock(&clock);
        buttons.setMode(mode);
    }
    // Clicks the provider and waits until the browser was asked to open.
    void click(const QString &provider = "google")
    {
        const qsizetype before = opened.size();
        buttons.signIn(provider);
        wait([&] { return opened.size() > before || !buttons.isBusy(); });
    }
    // The account may poll its bootstrap on the clock meanwhile.
    bool idle() { return settle([&] { return !buttons.isBusy(); }); }

    SocialSignInController buttons;
    QSignalSpy errors{&buttons, &SocialSignInController::error};
    QSignalSpy signedIn{&buttons, &SocialSignInController::authenticated};
};

// The e-mail account step over the fixture's account.
struct AccountStepFixture : SignInFixture
{
    explicit AccountStepFixture(bool signIn = false, bool preview = false)
    {
        step.setAuthManager(manager.get());
        step.setClock(&clock);
        step.setIsPreview(preview);
        step.setStartsWithSignIn(signIn);
        step.handleAppear();
    }
    // Types both stages and submits the password; waits for the attempt to end.
    void attempt(const QString &email, const QString &password)
    {
        step.setEmail(email);
        step.submit();
        step.setPassword(password);
        step.submit();
        waitWhileTimePasses([&] { return !step.isEmailBusy(); });
    }
    // A session that arrives while the account is still starting up waits on the clock, so the clock
    // moves on while this waits.
    bool waitWhileTimePasses(const std::function<bool()> &done) { return settle(done, 50); }

    AccountStepController step;
    QSignalSpy backs{&step, &AccountStepController::back};
    QSignalSpy signedIn{&step, &AccountStepController::authenticated};
    QSignalSpy focuses{&step, &AccountStepController::focusRequested};
};

} // namespace

// The sign-in funnel events, the Google and Apple buttons and the e-mail account step.
class TestSignIn : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void funnelEventsCarryTheAttempt()
    {
        SignInFixture f(true, userJson(upperId));
        AuthAnalytics::trackAuthViewed("welcome");
        const AuthAttempt first = AuthAnalytics::beginAuthAttempt("google", "signup");
        const AuthAttempt second = AuthAnalytics::beginAuthAttempt("email", "signin");
        QVERIFY(first.attemptID != second.attemptID);
        QVERIFY(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$").match(first.attemptID).hasMatch());
        AuthAnalytics::trackAuthCompleted(first, "callback", true, f.manager.get());
        AuthAnalytics::trackAuthCompleted(second, "password", false, f.manager.get());
        AuthAnalytics::trackAuthFailed(second, "password");

        QCOMPARE(f.events(), (QStringList{"auth_viewed", "auth_started", "auth_started", "auth_completed", "signed_up",
                                          "auth_completed", "signed_in", "auth_failed"}));
        QCOMPARE(f.properties(0), (QVariantMap{{"mode", "welcome"}, {"auth_flow_version", 1}}));
        QCOMPARE(f.properties(1), attemptProperties("google", "signup", first.attemptID));
        QCOMPARE(f.properties(3), with(attemptProperties("google", "signup", first.attemptID), "stage", "callback"));
        QCOMPARE(f.properties(4), (QVariantMap{{"$insert_id", "macos-signup:5b1e2c3d-4a5b-6c7d-8e9f-a0b1c2d3e4f5"},
                                               {"provider", "google"},
                                               {"auth_attempt_id", first.attemptID},
                                               {"signup_source", "macos"},
                                               {"signup_platform", "macos"},
                                               {"signup_method", "google"}}));
        QCOMPARE(f.properties(6), (QVariantMap{{"provider", "email"}, {"auth_attempt_id", second.attemptID}}));
        QCOMPARE(f.properties(7), with(attemptProperties("email", "signin", second.attemptID), "stage", "password"));
        for (int i = 0; i < 8; ++i)
            QCOMPARE(f.platformOf(i), "macos");
        // Each completion identified the signed-in user first.
        QCOMPARE(f.analytics->identifies().size(), 2);
        QCOMPARE(f.analytics->identifies().first().distinctId, "5b1e2c3d-4a5b-6c7d-8e9f-a0b1c2d3e4f5");
    }

    void completionWithoutAUserIsASignIn()
    {
        SignInFixture f;
        const AuthAttempt attempt = AuthAnalytics::beginAuthAttempt("apple", "signup");
        AuthAnalytics::trackAuthCompleted(attempt, "callback", true, f.manager.get());
        QCOMPARE(f.events(), (QStringList{"auth_started", "auth_completed", "signed_in"}));
        QVERIFY(f.analytics->identifies().isEmpty());
    }

    void socialSignInRecordsTheAttempt_data()
    {
        QTest::addColumn<int>("createdAgo");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("account made 30 s ago") << 30 << "signed_up";
        QTest::newRow("service clock ahead") << -30 << "signed_up";
        QTest::newRow("account made 61 s ago") << 61 << "signed_in";
        QTest::newRow("old account") << 86400 * 200 << "signed_in";
    }
    void socialSignInRecordsTheAttempt()
    {
        QFETCH(int, createdAgo);
        QFETCH(QString, outcome);
        SocialFixture f(userJson(userId, "ann@example.com", createdSecondsAgo(createdAgo)));
        QCOMPARE(f.buttons.googleTitle(), "Continue with Google");
        f.click("google");
        QVERIFY(f.buttons.isBusy());
        QCOMPARE(f.buttons.active(), "google");
        QCOMPARE(f.buttons.googleTitle(), "Connecting…");
        QCOMPARE(f.buttons.appleTitle(), "Continue with Apple");
        QVERIFY(f.buttons.canCancel());
        QCOMPARE(f.opened.size(), 1);

        QVERIFY(f.manager->handleOpenURL("vorla://auth-callback?code=c1"));
        QVERIFY(f.idle());
        QCOMPARE(f.signedIn.size(), 1);
        QCOMPARE(f.errors.size(), 1); // cleared when the attempt started
        QCOMPARE(f.errors.first().first().toString(), QString());
        QCOMPARE(f.buttons.active(), QString());
        QCOMPARE(f.events(), (QStringList{"auth_started", "auth_completed", outcome}));
        const QString id = f.properties(0).value("auth_attempt_id").toString();
        QCOMPARE(f.properties(0), attemptProperties("google", "signup", id));
        QCOMPARE(f.properties(1), with(attemptProperties("google", "signup", id), "stage", "callback"));
        QCOMPARE(f.properties(2).value("auth_attempt_id").toString(), id);
    }

    void socialFailureShowsTheAccountText()
    {
        SocialFixture f(userJson(), "signin");
        f.click("google");
        QVERIFY(f.manager->handleOpenURL("vorla://auth-callback?error=access_denied"));
        QVERIFY(f.idle());
        QCOMPARE(f.errors.size(), 2);
        QCOMPARE(f.errors.at(1).first().toString(), googleConnect);
        QCOMPARE(f.signedIn.size(), 0);
        QCOMPARE(f.events(), (QStringList{"auth_started", "auth_failed"}));
        const QString id = f.properties(0).value("auth_attempt_id").toString();
        QCOMPARE(f.properties(1), with(attemptProperties("google", "signin", id), "stage", "callback"));

        // The next attempt clears the message at once and can succeed.
        f.click("google");
        QCOMPARE(f.errors.size(), 3);
        QCOMPARE(f.errors.at(2).first().toString(), QString());
        QVERIFY(f.manager->handleOpenURL("vorla://auth-callback?code=c2"));
        QVERIFY(f.idle());
        QCOMPARE(f.signedIn.size(), 1);
    }

    void cancelledSignInShowsNothing_data()
    {
        QTest::addColumn<bool>("timeOut");
        QTest::newRow("Cancel pressed") << false;
        QTest::newRow("browser never answered") << true;
    }
    void cancelledSignInShowsNothing()
    {
        QFETCH(bool, timeOut);
        SocialFixture f;
        f.click("apple");
        QCOMPARE(f.buttons.active(), "apple");
        if (timeOut)
            f.clock.advance(10 * 60 * 1000);
        else
            f.buttons.cancel();
        QVERIFY(f.idle());
        QCOMPARE(f.errors.size(), 1); // only the clearing at the start
        QCOMPARE(f.signedIn.size(), 0);
        QCOMPARE(f.events(), (QStringList{"auth_started", "auth_failed"}));
        QCOMPARE(f.properties(1).value("stage").toString(), "cancelled");
        QCOMPARE(f.properties(1).value("provider").toString(), "apple");
        QVERIFY(!f.buttons.canCancel());
    }

    void aSecondClickWhileBusyDoesNothing()
    {
        SocialFixture f;
        f.click("google");
        f.buttons.signIn("apple");
        f.buttons.signIn("google");
        QCOMPARE(f.buttons.active(), "google");
        QCOMPARE(f.opened.size(), 1);
        QCOMPARE(f.errors.size(), 1);
        QCOMPARE(f.events(), QStringList{"auth_started"});

        // A host holding the busy flag for its own reason blocks both buttons too.
        f.buttons.cancel();
        QVERIFY(f.idle());
        f.buttons.setIsBusy(true);
        f.buttons.signIn("google");
        QCOMPARE(f.opened.size(), 1);
        QCOMPARE(f.buttons.active(), QString());
    }

    void previewOnlyPretends()
    {
        SocialFixture f;
        f.buttons.setIsPreview(true);
        f.buttons.signIn("google");
        QCOMPARE(f.buttons.googleTitle(), "Connecting…");
        QVERIFY(!f.buttons.canCancel());
        f.clock.advance(599);
        QCOMPARE(f.signedIn.size(), 0);
        f.clock.advance(1);
        QCOMPARE(f.signedIn.size(), 1);
        QVERIFY(!f.buttons.isBusy());
        QCOMPARE(f.errors.size(), 1);
        QVERIFY(f.events().isEmpty());
        QVERIFY(f.opened.isEmpty());
        QCOMPARE(f.manager->phase(), Phase::signedOut);
    }

    void failureSentences_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("wrong credentials") << "Invalid login credentials" << invalidCredentials;
        QTest::newRow("not confirmed") << "Email not confirmed" << "Please confirm your email using the link in your inbox.";
        QTest::newRow("already registered") << "User already registered" << "An account with this email already exists. Sign in instead.";
        QTest::newRow("already been registered") << "A user with this email address has already been registered"
                                                 << "An account with this email already exists. Sign in instead.";
        QTest::newRow("rate before password") << "Password attempts: RATE limit" << tooMany;
        QTest::newRow("rate inside a word") << "Could not generate link" << tooMany;
        QTest::newRow("too many") << "Too Many Requests" << tooMany;
        QTest::newRow("password") << "Password should be at least 6 characters" << weakPassword;
        QTest::newRow("offline") << "The Internet connection appears to be offline" << "Connection error. Check your internet and try again.";
        QTest::newRow("network") << "Network unreachable" << "Connection error. Check your internet and try again.";
        QTest::newRow("anything else") << "Server exploded" << "Unable to continue. Please try again.";
        QTest::newRow("no text") << "" << "Unable to continue. Please try again.";
    }
    void failureSentences()
    {
        QFETCH(QString, text);
        QFETCH(QString, sentence);
        QCOMPARE(AccountStepController::failureSentence(text), sentence);
    }

    void emailIsCheckedBeforeThePassword_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("no dot") << "user@example" << false;
        QTest::newRow("no at") << "user.example.com" << false;
        QTest::newRow("blank") << "   " << false;
        QTest::newRow("spaces around") << " a@b.c " << true;
        QTest::newRow("dot only before the at") << "first.last@localhost" << true;
    }
    void emailIsCheckedBeforeThePassword()
    {
        QFETCH(QString, email);
        QFETCH(bool, accepted);
        AccountStepFixture f;
        QCOMPARE(f.step.primaryTitle(), "Continue");
        f.step.setEmail(email);
        f.step.submit();
        QCOMPARE(f.step.emailStep(), accepted);
        QCOMPARE(f.step.error(), accepted ? QString() : QStringLiteral("Enter a valid email address."));
        QCOMPARE(f.step.focus(), accepted ? Field::password : Field::email);
        QCOMPARE(f.step.primaryTitle(), accepted ? "Create account" : "Continue");
        QCOMPARE(f.events(), accepted ? (QStringList{"auth_viewed", "auth_email_entered"}) : QStringList{"auth_viewed"});
        if (accepted)
            QCOMPARE(f.properties(1), (QVariantMap{{"provider", "email"}, {"auth_flow_version", 1}, {"mode", "signup"}}));
        QVERIFY(f.fake.requests().isEmpty());
    }

    void signUpPasswordNeedsEightCharacters()
    {
        AccountStepFixture f;
        f.fake.on("POST", "/auth/v1/signup", ScriptedResponse::json(userJson("77777777-0000-0000-0000-000000000000")));
        f.attempt(" a@b.c ", "1234567");
        QCOMPARE(f.step.error(), weakPassword);
        QCOMPARE(f.step.focus(), Field::password);
        QVERIFY(f.fake.requests().isEmpty());

        // Eight characters go to the service, the address trimmed; it asks for a confirmation.
        QStringList titles;
        connect(&f.step, &AccountStepController::changed, &f.step, [&] {
            if (titles.isEmpty() || titles.last() != f.step.primaryTitle())
                titles.append(f.step.primaryTitle());
        });
        f.step.setPassword("12345678");
        f.step.submit();
        QVERIFY(f.wait([&] { return !f.step.isEmailBusy(); }));
        QCOMPARE(titles, (QStringList{"Create account", "One moment…", "Create account"}));
        const QJsonObject body = f.fake.requestsTo("POST", "/auth/v1/signup").value(0).json().toObject();
        QCOMPARE(body.value("email").toString(), "a@b.c");
        QCOMPARE(body.value("password").toString(), "12345678");
        QCOMPARE(f.step.notice(), "Check your inbox to confirm your email, then come back to Vorla.");
        QVERIFY(f.step.error().isEmpty());
        QVERIFY(f.step.emailStep());
        QCOMPARE(f.signedIn.size(), 0);
        QCOMPARE(f.events(), (QStringList{"auth_viewed", "auth_email_entered", "auth_started", "auth_confirmation_shown"}));
        const QString id = f.properties(2).value("auth_attempt_id").toString();
        QCOMPARE(f.properties(3), attemptProperties("email", "signup", id));
    }

    void signUpThatSignsInAtOnce()
    {
        AccountStepFixture f;
        f.fake.on("POST", "/auth/v1/signup", ScriptedResponse::json(tokenAnswer("signup-access", "signup-refresh")));
        f.attempt("ann@example.com", "correct horse");
        QCOMPARE(f.signedIn.size(), 1);
        QCOMPARE(f.manager->phase(), Phase::ready);
        QCOMPARE(f.events(), (QStringList{"auth_viewed", "auth_email_entered", "auth_started", "auth_completed", "signed_up"}));
        const QString id = f.properties(2).value("auth_attempt_id").toString();
        QCOMPARE(f.properties(3), with(attemptProperties("email", "signup", id), "stage", "password"));
        QCOMPARE(f.properties(4).value("signup_method").toString(), "email");
        QCOMPARE(f.properties(4).value("$insert_id").toString(), "macos-signup:" + userId);
    }

    void signInFailureOffersASignUp()
    {
        AccountStepFixture f(true);
        QCOMPARE(f.step.mode(), Mode::signin);
        QCOMPARE(f.step.title(), "Welcome back");
        f.fake.enqueue("POST", "/auth/v1/token",
                       ScriptedResponse::json(QJsonObject{{"error_code", "invalid_credentials"}, {"msg", "Invalid login credentials"}}, 400));
        f.attempt("ann@example.com", "x"); // any length signs in
        QCOMPARE(f.step.error(), invalidCredentials);
        QVERIFY(f.step.showSignupAction());
        QCOMPARE(f.step.password(), "x");
        QCOMPARE(f.events(), (QStringList{"auth_viewed", "auth_email_entered", "auth_started", "auth_failed"}));
        const QString id = f.properties(2).value("auth_attempt_id").toString();
        QCOMPARE(f.properties(3), with(attemptProperties("email", "signin", id), "stage", "password"));

        // "Create account with this email": sign-up on the password stage, nothing else kept.
        f.step.setMode(Mode::signup);
        QCOMPARE(f.step.email(), "ann@example.com");
        QVERIFY(f.step.emailStep());
        QVERIFY(f.step.password().isEmpty());
        QVERIFY(f.step.error().isEmpty());
        QVERIFY(!f.step.showSignupAction());
        QCOMPARE(f.events().last(), "auth_viewed");
        QCOMPARE(f.properties(4), (QVariantMap{{"mode", "signup"}, {"auth_flow_version", 1}}));

        // Back in sign-in mode the next attempt succeeds.
        f.step.setMode(Mode::signin);
        f.step.setPassword("right");
        f.step.submit();
        QVERIFY(f.waitWhileTimePasses([&] { return !f.step.isEmailBusy(); }));
        QCOMPARE(f.signedIn.size(), 1);
        QCOMPARE(f.events().mid(6), (QStringList{"auth_started", "auth_completed", "signed_in"}));
    }

    void signInWithoutAPasswordOnlyFocuses()
    {
        AccountStepFixture f(true);
        f.attempt("ann@example.com", "");
        QVERIFY(f.step.error().isEmpty());
        QCOMPARE(f.step.focus(), Field::password);
        QVERIFY(f.fake.requests().isEmpty());
    }

    void backLeavesThePasswordStageFirst()
    {
        AccountStepFixture f;
        f.step.setEmail("ann@example.com");
        f.step.submit();
        f.step.setPassword("secret");
        f.step.goBack();
        QVERIFY(!f.step.emailStep());
        QVERIFY(f.step.password().isEmpty());
        QCOMPARE(f.step.focus(), Field::email);
        QCOMPARE(f.backs.size(), 0);
        f.step.goBack();
        QCOMPARE(f.backs.size(), 1);
    }

    void busyStepRefusesToSubmit()
    {
        AccountStepFixture f;
        f.fake.on("POST", "/auth/v1/signup", ScriptedResponse::held());
        f.step.setEmail("ann@example.com");
        f.step.submit();
        f.step.setPassword("12345678");
        f.step.submit();
        QVERIFY(f.step.isEmailBusy());
        QCOMPARE(f.step.primaryTitle(), "One moment…");
        f.step.submit();
        QVERIFY(f.fake.waitForRequests(1));
        QVERIFY(BackendRoundTrip::roundTrip(f.client->transport()));
        QCOMPARE(f.fake.requestsTo("POST", "/auth/v1/signup").size(), 1);

        // A social sign-in in progress blocks the form as well.
        AccountStepFixture g;
        g.step.setIsSocialBusy(true);
        g.step.setEmail("ann@example.com");
        g.step.submit();
        QVERIFY(!g.step.emailStep());
    }

    void previewSendsNothing()
    {
        AccountStepFixture f(false, true);
        f.step.setEmail("ann@example.com");
        f.step.submit();
        f.step.setPassword("12345678");
        f.step.submit();
        QVERIFY(f.step.isEmailBusy());
        f.clock.advance(499);
        QCOMPARE(f.signedIn.size(), 0);
        f.clock.advance(1);
        QCOMPARE(f.signedIn.size(), 1);
        QVERIFY(!f.step.isEmailBusy());
        f.step.setMode(Mode::signin);
        QVERIFY(f.events().isEmpty());
        QVERIFY(f.fake.requests().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSignIn)
#include "tst_signin.moc"
