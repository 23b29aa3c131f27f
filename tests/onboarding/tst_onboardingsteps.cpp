#include "AccountStepController.h"
#include "PageSnapshot.h"
#include "ProfileStepController.h"
#include "RecordingUrlOpener.h"
#include "SignInFixture.h"
#include "SignInProviders.h"
#include "SocialSignInController.h"

#include <QLoggingCategory>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

using namespace OnboardingTest;

namespace {

const QSize stepSize(440, 760);

// One onboarding step on screen over the fixture's account.
struct StepFixture : SignInFixture
{
    explicit StepFixture(bool signedIn = false, const QJsonObject &row = profileRow("vorlar-0123456789ab", QJsonValue::Null))
        : SignInFixture(signedIn, userJson(), row)
    {
    }
    bool load(const QString &type, QVariantMap properties = {})
    {
        properties.insert("authManager", QVariant::fromValue(manager.get()));
        if (!snapshot.load(QStringLiteral("Vorla.Onboarding"), type, properties, stepSize))
            return false;
        // The sign-in buttons ask the backend which providers it offers.
        return wait([this] { return manager->providers()->state() != SignInProviders::State::asking; });
    }
    QQuickItem *item(const QString &name) const { return snapshot.item(name); }
    // Clicks the visible, enabled item of that name; false when there is none.
    bool press(const QString &name)
    {
        QQuickItem *target = item(name);
        if (!target || !target->isVisible())
            return false;
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(snapshot.window(), Qt::LeftButton, {}, centre.toPoint());
        return true;
    }
    // Types into the field of that name, as the keyboard would.
    bool type(const QString &field, const QString &text)
    {
        QQuickItem *target = item(field);
        auto *input = target ? target->property("input").value<QQuickItem *>() : nullptr;
        if (!input)
            return false;
        input->forceActiveFocus();
        for (const char c : text.toLatin1())
            QTest::keyClick(snapshot.window(), c);
        return true;
    }
    template<typename T>
    T *controller() const { return snapshot.root()->property("controller").value<T *>(); }

    PageSnapshot snapshot{QStringLiteral("onboarding")};
};

} // namespace

#define PRESS(f, name) QVERIFY2((f).press(QStringLiteral(name)), name)
#define WRITE(f, page, state) QVERIFY2((f).snapshot.write(QStringLiteral(page), QStringLiteral(state)), qPrintable((f).snapshot.failure()))
#define LOAD(f, ...) QVERIFY2((f).load(__VA_ARGS__), qPrintable((f).snapshot.failure()))

// The welcome, account and profile steps drawn offscreen: their controls drive their
// controllers, and each is pictured idle, busy and with an error.
class TestOnboardingSteps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A failed browser sign-in is logged by the account (its own tests read that log); here it
    // would count as a warning of the page.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("auth.critical=false")); }

    void welcomeStep()
    {
        StepFixture f;
        LOAD(f, "OnboardingWelcomeStep");
        QCOMPARE(f.events(), QStringList{"auth_viewed"});
        QCOMPARE(f.properties(0), (QVariantMap{{"mode", "welcome"}, {"auth_flow_version", 1}}));
        QSignalSpy emails(f.snapshot.root(), SIGNAL(email(bool)));
        WRITE(f, "OnboardingWelcomeStep", "idle");

        PRESS(f, "logInButton");
        PRESS(f, "emailButton");
        QCOMPARE(emails.size(), 2);
        QCOMPARE(emails.at(0).first().toBool(), true);
        QCOMPARE(emails.at(1).first().toBool(), false);

        // While the browser sign-in waits nothing else leads away.
        PRESS(f, "googleButton");
        QVERIFY(f.wait([&] { return f.opened.size() == 1; }));
        QVERIFY(f.snapshot.root()->property("isBusy").toBool());
        QVERIFY(!f.item("emailButton")->isEnabled());
        QCOMPARE(f.item("emailButton")->opacity(), 0.5);
        QCOMPARE(f.item("appleButton")->opacity(), 0.5);
        QCOMPARE(f.item("googleButton")->opacity(), 1.0);
        PRESS(f, "logInButton");
        PRESS(f, "emailButton");
        QCOMPARE(emails.size(), 2);
        QVERIFY(f.item("cancelSocialButton")->isVisible());
        WRITE(f, "OnboardingWelcomeStep", "busy");

        PRESS(f, "cancelSocialButton");
        QVERIFY(f.settle([&] { return !f.snapshot.root()->property("isBusy").toBool(); }));
        QVERIFY(!f.item("errorMessage")->isVisible());

        // No browser could be opened: the sign-in page's link shows under the buttons while the
        // sign-in waits for it to be opened by hand.
        f.browserWorks = false;
        PRESS(f, "appleButton");
        QVERIFY(f.settle([&] { return f.item("signInUnopenedLink")->isVisible(); }));
        QQuickItem *unopened = f.item("signInUnopenedLink");
        QCOMPARE(unopened->findChild<QQuickItem *>("unopenedLinkMessage")->property("text").toString(),
                 "No web browser could be opened. Open this link in your browser:");
        QCOMPARE(unopened->findChild<QQuickItem *>("unopenedLinkText")->property("text").toString(), googlePage);
        QVERIFY(f.item("cancelSocialButton")->isVisible());
        WRITE(f, "OnboardingWelcomeStep", "no-browser");

        // The provider turned the person away.
        QVERIFY(f.manager->handleOpenURL("vorla://auth-callback?error=access_denied"));
        QVERIFY(f.settle([&] { return f.item("errorMessage")->isVisible(); }));
        QCOMPARE(f.snapshot.root()->property("error").toString(),
                 "Unable to connect to Apple. Please try again or continue with email.");
        QVERIFY(!f.item("signInUnopenedLink")->isVisible());
        WRITE(f, "OnboardingWelcomeStep", "error");
    }

    // The local service offers no Google or Apple sign-in: neither button shows on the welcome
    // step nor on "Welcome back"; a backend that cannot say keeps both.
    void signInButtonsFollowTheBackend_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("settings");
        QTest::addColumn<bool>("shown");
        QTest::newRow("the local service: none") << 200 << localServiceSettings << false;
        QTest::newRow("a hosted backend: both") << 200 << hostedSettings << true;
        QTest::newRow("no answer: both, as before") << 500 << QJsonObject{{"msg", "down"}} << true;
    }
    void signInButtonsFollowTheBackend()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, settings);
        QFETCH(bool, shown);
        StepFixture f;
        f.fake.on("GET", "/auth/v1/settings", ScriptedResponse::json(settings, status));
        LOAD(f, "OnboardingWelcomeStep");
        QCOMPARE(f.item("googleButton")->isVisible(), shown);
        QCOMPARE(f.item("appleButton")->isVisible(), shown);
        QCOMPARE(f.item("socialButtons")->isVisible(), shown);
        QVERIFY(f.item("emailButton")->isVisible());
        if (!shown)
            WRITE(f, "OnboardingWelcomeStep", "email-only");

        StepFixture back;
        back.fake.on("GET", "/auth/v1/settings", ScriptedResponse::json(settings, status));
        LOAD(back, "OnboardingAccountStep", {{"startsWithSignIn", true}});
        QCOMPARE(back.item("socialButtons")->isVisible(), shown);
        QCOMPARE(back.item("orDivider")->isVisible(), shown);
        QVERIFY(back.item("emailField")->isVisible());
        if (!shown)
            WRITE(back, "OnboardingAccountStep", "email-only");
    }

    void welcomePreviewRecordsNothing()
    {
        StepFixture f;
        LOAD(f, "OnboardingWelcomeStep", {{"isPreview", true}});
        auto *buttons = f.item("socialButtons")->property("controller").value<SocialSignInController *>();
        QVERIFY(buttons);
        buttons->setClock(&f.clock);
        QSignalSpy signedIn(f.snapshot.root(), SIGNAL(authenticated()));
        PRESS(f, "googleButton");
        QVERIFY(!f.item("cancelSocialButton")->isVisible());
        f.clock.advance(600);
        QCOMPARE(signedIn.size(), 1);
        QVERIFY(f.events().isEmpty());
    }

    void accountStep()
    {
        StepFixture f;
        LOAD(f, "OnboardingAccountStep", {{"startsWithSignIn", true}});
        auto *step = f.controller<AccountStepController>();
        QVERIFY(step);
        QVERIFY(f.item("socialButtons")->isVisible());
        QVERIFY(!f.item("passwordField")->isVisible());
        WRITE(f, "OnboardingAccountStep", "idle");

        QVERIFY(f.type("emailField", " ann@example.com "));
        PRESS(f, "primaryButton");
        QVERIFY(f.item("passwordField")->isVisible());
        QVERIFY(f.item("forgotPasswordButton")->isVisible());
        QVERIFY(f.type("passwordField", "wrong"));
        QCOMPARE(step->password(), "wrong");

        f.fake.enqueue("POST", "/auth/v1/token", ScriptedResponse::held());
        PRESS(f, "primaryButton");
        QVERIFY(step->isEmailBusy());
        QVERIFY(!f.item("backButton")->isEnabled());
        QVERIFY(!f.item("googleButton")->isEnabled());
        WRITE(f, "OnboardingAccountStep", "busy");

        QVERIFY(f.wait([&] { return f.fake.heldCount() == 1; }));
        f.fake.answerHeld(ScriptedResponse::json(QJsonObject{{"error_code", "invalid_credentials"}, {"msg", "Invalid login credentials"}}, 400));
        QVERIFY(f.settle([&] { return !step->isEmailBusy(); }));
        QVERIFY(f.item("createAccountButton")->isVisible());
        WRITE(f, "OnboardingAccountStep", "error");

        PRESS(f, "createAccountButton");
        QCOMPARE(step->mode(), AccountStepController::Mode::signup);
        QVERIFY(!f.item("socialButtons")->isVisible());
        QCOMPARE(f.item("passwordField")->property("text").toString(), QString());
        QCOMPARE(f.item("emailField")->property("text").toString(), " ann@example.com ");
        WRITE(f, "OnboardingAccountStep", "signup-password");
    }

    void accountStepOpensTheForgottenPasswordPage()
    {
        RecordingUrlOpener browser;
        StepFixture f;
        LOAD(f, "OnboardingAccountStep", {{"startsWithSignIn", true}});
        f.type("emailField", "ann@example.com");
        PRESS(f, "primaryButton");
        PRESS(f, "forgotPasswordButton");
        QCOMPARE(browser.opened().size(), 1);
        QCOMPARE(browser.opened().first().path(), "/forgot-password");
    }

    void profileStep()
    {
        StepFixture f(true, profileRow("vorlar-0123456789ab", "Ann Lee"));
        f.fake.on("GET", "/rest/v1/profiles", ScriptedResponse::json(QJsonArray{}));
        LOAD(f, "OnboardingProfileStep");
        auto *step = f.controller<ProfileStepController>();
        QVERIFY(step);
        step->setClock(&f.clock);
        QVERIFY(f.item("signedInLine")->isVisible());
        WRITE(f, "OnboardingProfileStep", "idle");

        QVERIFY(f.type("usernameField", "Pixel"));
        QCOMPARE(f.item("usernameField")->property("text").toString(), "pixel");
        f.clock.advance(350);
        QVERIFY(f.wait([&] { return step->availability() == ProfileStepController::Availability::available; }));
        WRITE(f, "OnboardingProfileStep", "available");

        f.fake.enqueue("PATCH", "/rest/v1/profiles", ScriptedResponse::held());
        PRESS(f, "primaryButton");
        QVERIFY(step->isSaving());
        WRITE(f, "OnboardingProfileStep", "busy");

        QVERIFY(f.wait([&] { return f.fake.heldCount() == 1; }));
        f.fake.answerHeld(ScriptedResponse::json(QJsonObject{{"code", "23505"}, {"message", "duplicate key"}}, 409));
        QVERIFY(f.wait([&] { return !step->isSaving(); }));
        QCOMPARE(f.item("usernameNote")->property("text").toString(), "That username is taken. Try another one.");
        QVERIFY(f.item("usernameField")->property("hasError").toBool());
        WRITE(f, "OnboardingProfileStep", "error");
    }
};

// Tests compile in batches: this file's macros end with it.
#undef PRESS
#undef WRITE
#undef LOAD

QTEST_MAIN(TestOnboardingSteps)
#include "tst_onboardingsteps.moc"
