#include "BackendRoundTrip.h"
#include "ProfileStepController.h"
#include "ProfileURL.h"
#include "SignInFixture.h"

#include <QSignalSpy>

using namespace OnboardingTest;
using Availability = ProfileStepController::Availability;
using Field = ProfileStepController::Field;

namespace {

const QString taken = QStringLiteral("That username is taken. Try another one.");
const QString displayNameHint = QStringLiteral("The name people see on your profile. You can change it later.");
const QString patternRule = QStringLiteral("Use 3–20 lowercase letters, numbers, or hyphens. Start and end with a letter or number.");

QJsonObject account(const QString &provider = "google", const QJsonObject &metadata = {})
{
    QJsonObject user = userJson(userId, "ann@example.com", "2025-05-01T10:00:00Z", metadata);
    user.insert("app_metadata", QJsonObject{{"provider", provider}});
    return user;
}

ScriptedResponse rows(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{"id", userIdUpper}});
    return ScriptedResponse::json(list);
}

// The profile step of a signed-in account whose stored profile is `row`.
struct ProfileFixture : SignInFixture
{
    explicit ProfileFixture(const QJsonObject &row = profileRow("vorlar-0123456789ab", QJsonValue::Null),
                            const QJsonObject &user = account(), bool preview = false)
        : SignInFixture(true, user, row)
    {
        fake.takeRequests();
        step.setAuthManager(manager.get());
        step.setClock(&clock);
        step.setWebHost(QUrl("https://vorla.design"));
        step.setIsPreview(preview);
        step.appear();
    }
    QList<RecordedRequest> lookups() const { return fake.requestsTo("GET", "/rest/v1/profiles"); }
    // Types `text` one character at a time, as the field reports it.
    void type(const QString &text)
    {
        for (qsizetype i = 1; i <= text.size(); ++i)
            step.setUsername(step.username() + text.at(i - 1));
    }
    // Lets the pause pass and the query's answer arrive.
    bool answered()
    {
        clock.advance(350);
        return wait([&] { return step.availability() != Availability::checking; });
    }
    bool saved() { return wait([&] { return !step.isSaving(); }); }

    ProfileStepController step;
    QSignalSpy completes{&step, &ProfileStepController::complete};
};

} // namespace

// The profile step: what typing does to the username, the availability check, saving and
// its events.
class TestProfileStep : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typingIsNormalised_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<Availability>("availability");
        QTest::newRow("upper case") << "AbC" << "abc" << Availability::checking;
        QTest::newRow("25 pasted characters") << "abcdefghijklmnopqrstuvwxy" << "abcdefghijklmnopqrst" << Availability::checking;
        QTest::newRow("space stays, no query") << "ann lee" << "ann lee" << Availability::unknown;
        QTest::newRow("underscore stays, no query") << "ann_lee" << "ann_lee" << Availability::unknown;
        QTest::newRow("reserved, no query") << "Admin" << "admin" << Availability::unknown;
        QTest::newRow("temporary, no query") << "vorlar-abc" << "vorlar-abc" << Availability::unknown;
    }
    void typingIsNormalised()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(Availability, availability);
        ProfileFixture f;
        f.step.setUsername(typed);
        QCOMPARE(f.step.username(), kept);
        QCOMPARE(f.step.availability(), availability);
        QCOMPARE(f.step.usernameNote(), "Your profile: https://vorla.design/" + kept); // the rule shows only at saving
        QVERIFY(!f.step.usernameHasError());
    }

    // The hint names the address the profile's links open and copy, scheme and port included.
    void hintIsTheProfileLink()
    {
        ProfileFixture f;
        const QUrl host(QStringLiteral("http://127.0.0.1:54321"));
        f.step.setWebHost(host);
        f.step.setUsername("walker-42");
        QCOMPARE(f.step.usernameNote(), "Your profile: http://127.0.0.1:54321/walker-42");
        QCOMPARE(f.step.usernameNote(), "Your profile: " + ProfileURL::forUsername("walker-42", host).toString());
    }

    void onlyTheLastNameIsQueried()
    {
        ProfileFixture f;
        f.fake.on("GET", "/rest/v1/profiles", rows(0));
        f.type("AbC");
        QCOMPARE(f.step.username(), "abc");
        QCOMPARE(f.step.availability(), Availability::checking);
        f.clock.advance(349);
        QVERIFY(BackendRoundTrip::roundTrip(f.client->transport()));
        QVERIFY(f.lookups().isEmpty());
        f.clock.advance(1);
        QVERIFY(f.wait([&] { return f.step.availability() == Availability::available; }));
        QCOMPARE(f.lookups().size(), 1);
        QCOMPARE(f.lookups().first().rawQuery, "select=id&username=eq.abc");
    }

    void answersFollowTheService_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<Availability>("availability");
        QTest::addColumn<QString>("note");
        QTest::newRow("free") << rows(0) << Availability::available << "Your profile: https://vorla.design/pixel";
        QTest::newRow("taken") << rows(1) << Availability::taken << taken;
        // A failed query is no verdict on the name.
        QTest::newRow("query failed") << ScriptedResponse::json(QJsonObject{{"message", "boom"}}, 500) << Availability::unknown
                                      << "Your profile: https://vorla.design/pixel";
    }
    void answersFollowTheService()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(Availability, availability);
        QFETCH(QString, note);
        ProfileFixture f;
        f.fake.on("GET", "/rest/v1/profiles", answer);
        f.step.setUsername("pixel");
        QVERIFY(f.answered());
        QCOMPARE(f.step.availability(), availability);
        QCOMPARE(f.step.usernameNote(), note);
        QCOMPARE(f.step.usernameHasError(), availability == Availability::taken);
    }

    void aLateAnswerForAnOldNameIsDropped()
    {
        ProfileFixture f;
        f.fake.on("GET", "/rest/v1/profiles", ScriptedResponse::held());
        f.step.setUsername("pixel");
        f.clock.advance(350);
        QVERIFY(f.wait([&] { return f.fake.heldCount() == 1; }));
        f.step.setUsername("pixels");
        f.fake.answerHeld(rows(1));
        QVERIFY(BackendRoundTrip::roundTrip(f.client->transport()));
        QCOMPARE(f.step.availability(), Availability::checking);
    }

    void ownUsernameIsAvailableWithoutAQuery()
    {
        ProfileFixture f(profileRow("ann", QJsonValue::Null));
        QCOMPARE(f.step.username(), "ann");
        QCOMPARE(f.step.availability(), Availability::available);
        QCOMPARE(f.step.focus(), Field::displayName);
        f.clock.advance(1000);
        QVERIFY(f.lookups().isEmpty());
    }

    void prefillSkipsTemporaryNames()
    {
        ProfileFixture f(profileRow("vorlar-0123456789ab", QJsonValue::Null),
                         account("apple", {{"full_name", " Ann Lee "}, {"name", "Ann"}}));
        QVERIFY(f.step.username().isEmpty());
        QCOMPARE(f.step.displayName(), " Ann Lee ");
        QCOMPARE(f.step.focus(), Field::username);
        QCOMPARE(f.step.usernameNote(), "Your unique name on Vorla. 3–20 letters, numbers, or hyphens.");
        QCOMPARE(f.step.signedInEmail(), "ann@example.com");
        QCOMPARE(f.events(), QStringList{"onboarding_identity_viewed"});
        QCOMPARE(f.properties(0), (QVariantMap{{"signup_method", "apple"}}));
    }

    void signupMethodComesFromTheAccount_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("method");
        QTest::newRow("email") << "email" << "email";
        QTest::newRow("google") << "google" << "google";
        QTest::newRow("other") << "github" << "unknown";
    }
    void signupMethodComesFromTheAccount()
    {
        QFETCH(QString, provider);
        QFETCH(QString, method);
        ProfileFixture f(profileRow(), account(provider));
        QCOMPARE(f.step.signupMethod(), method);
    }

    void saveOutcomes_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<bool>("completes");
        QTest::addColumn<QString>("usernameNote");
        QTest::addColumn<QString>("error");
        QTest::newRow("saved") << ScriptedResponse::json(QJsonArray{}) << true << "Your profile: https://vorla.design/pixel" << "";
        QTest::newRow("duplicate") << ScriptedResponse::json(QJsonObject{{"code", "23505"}, {"message", "duplicate key"}}, 409)
                                   << false << taken << "";
        QTest::newRow("failed") << ScriptedResponse::json(QJsonObject{{"code", "XX000"}, {"message", "internal"}}, 500)
                                << false << "Your profile: https://vorla.design/pixel" << "We couldn’t save your details. Please try again.";
    }
    void saveOutcomes()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(bool, completes);
        QFETCH(QString, usernameNote);
        QFETCH(QString, error);
        ProfileFixture f;
        f.fake.on("GET", "/rest/v1/profiles", rows(0));
        f.fake.on("PATCH", "/rest/v1/profiles", answer);
        f.step.setUsername("Pixel");
        f.step.setDisplayName("Pix");
        f.step.save(); // the check has not answered yet: saving goes on
        QVERIFY(f.step.isSaving());
        QCOMPARE(f.step.primaryTitle(), "Saving…");
        QVERIFY(f.saved());
        QCOMPARE(f.step.primaryTitle(), "Save and continue");
        QCOMPARE(f.completes.size(), completes ? 1 : 0);
        QCOMPARE(f.step.usernameNote(), usernameNote);
        QCOMPARE(f.step.error(), error);
        const auto patches = f.fake.requestsTo("PATCH", "/rest/v1/profiles");
        QCOMPARE(patches.size(), 1);
        QCOMPARE(patches.first().json().toObject(), (QJsonObject{{"username", "pixel"}, {"display_name", "Pix"}}));
        const QString last = completes ? "onboarding_identity_completed" : "onboarding_identity_failed";
        QCOMPARE(f.events(), (QStringList{"onboarding_identity_viewed", "onboarding_identity_submitted", last}));
        QVariantMap expected{{"signup_method", "google"}};
        if (!completes)
            expected.insert("stage", "save");
        QCOMPARE(f.properties(2), expected);
        if (usernameNote == taken) {
            QCOMPARE(f.step.availability(), Availability::taken);
            QCOMPARE(f.step.focus(), Field::username);
        }
    }

    void failedCheckDoesNotBlockSaving()
    {
        ProfileFixture f;
        f.fake.on("GET", "/rest/v1/profiles", ScriptedResponse::json(QJsonObject{{"message", "boom"}}, 503));
        f.fake.on("PATCH", "/rest/v1/profiles", ScriptedResponse::json(QJsonArray{}));
        f.step.setUsername("pixel");
        f.step.setDisplayName("Pix");
        QVERIFY(f.answered());
        QCOMPARE(f.step.availability(), Availability::unknown);
        f.step.save();
        QVERIFY(f.saved());
        QCOMPARE(f.completes.size(), 1);
    }

    void invalidInputIsCaughtLocally_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<bool>("takenAnswer");
        QTest::addColumn<QString>("usernameNote");
        QTest::addColumn<QString>("displayNameNote");
        QTest::addColumn<Field>("focus");
        const QString hint = displayNameHint;
        QTest::newRow("pattern") << "ann lee" << "Ann" << false << patternRule << hint << Field::username;
        QTest::newRow("blank display name") << "pixel" << "   " << false << "Your profile: https://vorla.design/pixel"
                                            << "Enter the name you want people to see." << Field::displayName;
        QTest::newRow("taken") << "pixel" << "Pix" << true << taken << hint << Field::username;
    }
    void invalidInputIsCaughtLocally()
    {
        QFETCH(QString, username);
        QFETCH(QString, displayName);
        QFETCH(bool, takenAnswer);
        QFETCH(QString, usernameNote);
        QFETCH(QString, displayNameNote);
        QFETCH(Field, focus);
        ProfileFixture f;
        f.fake.on("GET", "/rest/v1/profiles", rows(takenAnswer ? 1 : 0));
        f.step.setUsername(username);
        f.step.setDisplayName(displayName);
        f.answered();
        f.step.save();
        QVERIFY(!f.step.isSaving());
        QCOMPARE(f.step.usernameNote(), usernameNote);
        QCOMPARE(f.step.displayNameNote(), displayNameNote);
        QCOMPARE(f.step.focus(), focus);
        QVERIFY(f.fake.requestsTo("PATCH", "/rest/v1/profiles").isEmpty());
        QCOMPARE(f.events().last(), "onboarding_identity_failed");
        QCOMPARE(f.properties(f.events().size() - 1), (QVariantMap{{"signup_method", "google"}, {"stage", "validation"}}));

        // Editing a field clears its own error only.
        f.step.setDisplayName(displayName + "x");
        QCOMPARE(f.step.displayNameNote(), displayNameHint);
        QCOMPARE(f.step.usernameNote(), usernameNote);
    }

    void displayNameIsCutAtEighty()
    {
        ProfileFixture f;
        f.step.setDisplayName(QString(81, 'a'));
        QCOMPARE(f.step.displayName(), QString(80, 'a'));
    }

    void previewWritesNothing()
    {
        ProfileFixture f(profileRow("ann", "Ann"), account(), true);
        QVERIFY(f.step.username().isEmpty());
        QVERIFY(f.step.displayName().isEmpty());
        QVERIFY(f.step.signedInEmail().isEmpty());
        f.step.setUsername("pixel");
        f.step.setDisplayName("Pix");
        f.step.save();
        f.clock.advance(399);
        QCOMPARE(f.completes.size(), 0);
        f.clock.advance(1);
        QCOMPARE(f.completes.size(), 1);
        QVERIFY(!f.step.isSaving());
        QVERIFY(f.events().isEmpty());
        QVERIFY(f.fake.requestsTo("PATCH", "/rest/v1/profiles").isEmpty());
    }

    void anotherAccountSignsOut()
    {
        ProfileFixture f;
        f.step.useAnotherAccount();
        QVERIFY(f.wait([&] { return !f.manager->currentUser(); }));
        // The session is dropped locally before the sign-out request reaches the service.
        QVERIFY(f.wait([&] { return !f.fake.requestsTo("POST", "/auth/v1/logout").isEmpty(); }));
        QCOMPARE(f.fake.requestsTo("POST", "/auth/v1/logout").size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestProfileStep)
#include "tst_profilestep.moc"
