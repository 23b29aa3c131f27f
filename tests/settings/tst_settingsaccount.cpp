#include "BackendRoundTrip.h"
#include "../account/AccountFixture.h"

#include "AccountSettingsModel.h"
#include "Analytics.h"
#include "JsonAssert.h"
#include "ProfileURL.h"
#include "RecordingAnalyticsClient.h"
#include "RecordingUrlOpener.h"
#include "RecordingWindows.h"
#include "UserDefaults.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace AccountTest;
using Mark = AccountSettingsModel::UsernameMark;

namespace {

QJsonArray takenAnswer()
{
    return QJsonArray{QJsonObject{{"id", "0C4A1B2D-0000-4000-8000-000000000001"}}};
}

// The username filters of the lookups so far, in order.
QStringList lookedUpNames(const FakeBackend &fake)
{
    QStringList names;
    for (const RecordedRequest &request : fake.requestsTo("GET", "/rest/v1/profiles"))
        names.append(request.query.queryItemValue(QStringLiteral("username"), QUrl::FullyDecoded));
    return names;
}

} // namespace

class TestSettingsAccount : public QObject
{
    Q_OBJECT

    struct Page
    {
        Page()
            : fx(true)
            , defaults(dir.filePath("defaults.json"))
        {
            analytics = std::make_shared<RecordingAnalyticsClient>();
            Analytics::setClient(analytics);
            auth = fx.startReady(profileRow("ann", "Ann", false));
            model = std::make_unique<AccountSettingsModel>(&defaults, &fx.clock);
            model->setAuthManager(auth);
        }
        ~Page() { Analytics::setClient(nullptr); }

        // Lets the lookup's wait pass on the manual clock and the fake answer.
        void settleFor(qint64 ms)
        {
            fx.clock.advance(ms);
            QVERIFY(BackendRoundTrip::roundTrip(fx.client->transport()));
        }

        void type(const QString &text)
        {
            model->setDraftUsername(text);
            QVERIFY(BackendRoundTrip::roundTrip(fx.client->transport()));
        }

        QTemporaryDir dir;
        AccountFixture fx;
        UserDefaults defaults;
        std::shared_ptr<RecordingAnalyticsClient> analytics;
        AuthManager *auth = nullptr;
        std::unique_ptr<AccountSettingsModel> model;
    };

private Q_SLOTS:
    // What is looked up for each typed text, 0.4 s after the last keystroke and only then.
    void looksUpTheTypedUsername_data()
    {
        QTest::addColumn<QStringList>("keystrokes");
        QTest::addColumn<QStringList>("lookedUp");
        QTest::addColumn<Mark>("mark");
        QTest::addColumn<bool>("saveEnabled");
        QTest::newRow("capitals and spaces") << QStringList{" AbC "} << QStringList{"eq.abc"} << Mark::Available
                                             << true;
        QTest::newRow("two characters") << QStringList{" ab\t"} << QStringList{} << Mark::None << false;
        QTest::newRow("own name in capitals") << QStringList{"ANN"} << QStringList{} << Mark::None << false;
        QTest::newRow("typed quickly") << QStringList{"b", "bo", "bob", "bobb", "bobby"} << QStringList{"eq.bobby"}
                                       << Mark::Available << true;
        QTest::newRow("three emoji") << QStringList{"😀😀😀"} << QStringList{"eq.😀😀😀"} << Mark::Available << true;
    }

    void looksUpTheTypedUsername()
    {
        QFETCH(QStringList, keystrokes);
        QFETCH(QStringList, lookedUp);
        QFETCH(Mark, mark);
        QFETCH(bool, saveEnabled);
        Page page;
        QVERIFY(page.auth);
        page.fx.fake.on("GET", "/rest/v1/profiles", ScriptedResponse::json(QJsonArray()));
        page.model->editUsername();
        QCOMPARE(page.model->draftUsername(), QStringLiteral("ann"));
        for (const QString &text : keystrokes) {
            page.type(text);
            page.settleFor(100);
        }
        page.settleFor(290);
        QCOMPARE(lookedUpNames(page.fx.fake).size(), 0); // 0.39 s after the last keystroke
        page.settleFor(20);
        QTRY_COMPARE(lookedUpNames(page.fx.fake), lookedUp);
        QTRY_COMPARE(page.model->usernameMark(), mark);
        QCOMPARE(page.model->usernameSaveEnabled(), saveEnabled);
        page.model->setDraftUsername(QString()); // an emptied field takes the mark at once
        QCOMPARE(page.model->usernameMark(), Mark::None);
        QVERIFY(!page.model->usernameSaveEnabled());
    }

    // A lookup that ends after Cancel, a save or a newer text leaves no mark; a failed one
    // shows no mark either, and leaves Save to the service.
    void dropsAnswersForAnotherName_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QJsonValue>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<Mark>("mark");
        QTest::addColumn<bool>("saveEnabled");
        QTest::newRow("taken") << "" << QJsonValue(takenAnswer()) << 200 << Mark::Taken << false;
        QTest::newRow("failed") << "" << QJsonValue(QJsonObject{{"message", "boom"}}) << 500 << Mark::None << true;
        QTest::newRow("cancelled") << "cancel" << QJsonValue(takenAnswer()) << 200 << Mark::None << false;
        QTest::newRow("newer text") << "retype" << QJsonValue(QJsonArray()) << 200 << Mark::None << false;
        QTest::newRow("same name in other capitals") << "capitals" << QJsonValue(QJsonArray()) << 200 << Mark::Available
                                                     << true;
    }

    void dropsAnswersForAnotherName()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QJsonValue, answer);
        QFETCH(int, status);
        QFETCH(Mark, mark);
        QFETCH(bool, saveEnabled);
        Page page;
        QVERIFY(page.auth);
        page.fx.fake.on("GET", "/rest/v1/profiles", ScriptedResponse::held());
        page.model->editUsername();
        page.type("dave");
        page.settleFor(400);
        QTRY_COMPARE(page.fx.fake.heldCount(), 1);
        if (meanwhile == "cancel") {
            page.model->cancelUsername();
        } else if (meanwhile == "retype") {
            page.model->setDraftUsername("davey"); // its own lookup waits for its pause
        } else if (meanwhile == "capitals") {
            // Keeps the candidate: the pending lookup is restarted for the same name.
            page.model->setDraftUsername("DAVE");
            page.settleFor(400);
            QTRY_COMPARE(page.fx.fake.heldCount(), 2);
            page.fx.fake.answerHeld(ScriptedResponse::json(answer, status));
        }
        page.fx.fake.answerHeld(ScriptedResponse::json(answer, status));
        QVERIFY(BackendRoundTrip::roundTrip(page.fx.client->transport()));
        QCOMPARE(page.model->usernameMark(), mark);
        QCOMPARE(page.model->usernameSaveEnabled(), saveEnabled);
    }

    // Each save's success line, and how the editor closes; the line lasts 3 s from the first
    // of two saves.
    void showsEachSuccessForThreeSeconds()
    {
        Page page;
        QVERIFY(page.auth);
        page.fx.fake.on("PATCH", "/rest/v1/profiles", ScriptedResponse::empty(204));
        page.model->editDisplayName();
        page.model->setDraftDisplayName("Ann Lee");
        page.model->saveDisplayName();
        QTRY_COMPARE(page.model->successLine(), QStringLiteral("Display name updated"));
        QVERIFY(!page.model->editingDisplayName());
        QCOMPARE(page.auth->displayName(), QStringLiteral("Ann Lee"));

        page.settleFor(2000);
        page.model->setProfilePublic(true);
        QCOMPARE(page.model->successLine(), QString()); // a new save clears it at once
        QTRY_COMPARE(page.model->successLine(), QStringLiteral("Profile is now public"));
        QVERIFY(page.model->isProfilePublic());
        page.settleFor(999);
        QCOMPARE(page.model->successLine(), QStringLiteral("Profile is now public"));
        page.settleFor(1);
        QCOMPARE(page.model->successLine(), QString()); // the first save's timer took it

        const QList<RecordedRequest> writes = page.fx.fake.requestsTo("PATCH", "/rest/v1/profiles");
        QCOMPARE(writes.size(), 2);
        VORLA_COMPARE_JSON(writes[0].json(), (QJsonObject{{"display_name", "Ann Lee"}}));
        VORLA_COMPARE_JSON(writes[1].json(), (QJsonObject{{"is_profile_public", true}}));
        QCOMPARE(writes[1].query.queryItemValue("id"), QStringLiteral("eq.") + userIdUpper);
    }

    // A refused save keeps its editor and draft and shows the service's text, cut when long.
    void keepsTheEditorOnAFailure_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("short") << "permission denied for table profiles" << "permission denied for table profiles";
        const QString longText = QString(400, QLatin1Char('x'));
        QTest::newRow("long") << longText << QString(300, QLatin1Char('x')) + QStringLiteral("…");
    }

    void keepsTheEditorOnAFailure()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        Page page;
        QVERIFY(page.auth);
        page.fx.fake.on("PATCH", "/rest/v1/profiles", ScriptedResponse::error(403, "42501", message));
        page.model->editDisplayName();
        page.model->setDraftDisplayName("Ann Lee");
        page.model->saveDisplayName();
        QTRY_COMPARE(page.model->errorLine(), shown);
        QVERIFY(page.model->editingDisplayName());
        QCOMPARE(page.model->draftDisplayName(), QStringLiteral("Ann Lee"));
        QCOMPARE(page.model->successLine(), QString());
        page.model->editUsername(); // opening an editor clears the line
        QCOMPARE(page.model->errorLine(), QString());
    }

    // A username saved lower-cased and trimmed closes its editor and clears the mark.
    void savesTheCheckedUsername()
    {
        Page page;
        QVERIFY(page.auth);
        page.fx.fake.on("GET", "/rest/v1/profiles", ScriptedResponse::json(QJsonArray()));
        page.fx.fake.on("PATCH", "/rest/v1/profiles", ScriptedResponse::empty(204));
        page.model->editUsername();
        page.type(" Erin ");
        page.settleFor(400);
        QTRY_VERIFY(page.model->usernameSaveEnabled());
        page.model->saveUsername();
        QTRY_COMPARE(page.model->successLine(), QStringLiteral("Username updated"));
        QVERIFY(!page.model->editingUsername());
        QCOMPARE(page.model->usernameMark(), Mark::None);
        QCOMPARE(page.model->usernameValue(), QStringLiteral("@erin"));
        QCOMPARE(page.model->profileAddress(), ProfileURL::forUsername("erin").host() + QStringLiteral("/erin"));
        VORLA_COMPARE_JSON(page.fx.fake.requestsTo("PATCH", "/rest/v1/profiles").value(0).json(),
                           (QJsonObject{{"username", "erin"}}));
    }

    void checksEmailAndPassword_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("emailSave");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<bool>("mismatch");
        QTest::addColumn<bool>("tooShort");
        QTest::addColumn<bool>("passwordSave");
        QTest::newRow("only @, seven characters") << "@" << true << "abcdefg" << "" << false << true << false;
        QTest::newRow("no @, eight, unconfirmed") << "ann.example.com" << false << "abcdefgh" << "" << false << false
                                                  << true;
        QTest::newRow("prefix of the password") << " ann@example.com" << true << "abcdefgh" << "abcd" << true << false
                                                << false;
        QTest::newRow("confirmed") << "" << false << "abcdefgh" << "abcdefgh" << false << false << true;
        QTest::newRow("empty") << "" << false << "" << "" << false << false << false;
        QTest::newRow("eight emoji") << "a@b" << true << "😀😀😀😀😀😀😀😀" << "" << false << false << true;
        QTest::newRow("seven family emoji") << "a@b" << true << QString("👨‍👩‍👧").repeated(7) << "" << false
                                            << true << false;
    }

    void checksEmailAndPassword()
    {
        QFETCH(QString, email);
        QFETCH(bool, emailSave);
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(bool, mismatch);
        QFETCH(bool, tooShort);
        QFETCH(bool, passwordSave);
        AccountSettingsModel model(nullptr, Clock::system());
        model.setDraftEmail(email);
        model.setDraftPassword(password);
        model.setDraftPasswordConfirm(confirm);
        QCOMPARE(model.emailSaveEnabled(), emailSave);
        QCOMPARE(model.passwordMismatch(), mismatch);
        QCOMPARE(model.passwordTooShort(), tooShort);
        QCOMPARE(model.passwordSaveEnabled(), passwordSave);
    }

    // The e-mail goes out as typed, the password alone; the password drafts are emptied.
    void sendsEmailAndPassword()
    {
        Page page;
        QVERIFY(page.auth);
        page.fx.fake.on("PUT", "/auth/v1/user", ScriptedResponse::json(userJson()));
        page.model->editEmail();
        QCOMPARE(page.model->draftEmail(), QStringLiteral("ann@example.com"));
        page.model->setDraftEmail(" new@example.com");
        page.model->saveEmail();
        QTRY_COMPARE(page.model->successLine(), QStringLiteral("Confirmation sent — check your inbox"));
        QVERIFY(!page.model->editingEmail());

        page.model->changePassword();
        page.model->setDraftPassword("correct horse");
        page.model->setDraftPasswordConfirm("correct horse");
        page.model->savePassword();
        QTRY_COMPARE(page.model->successLine(), QStringLiteral("Password updated"));
        QCOMPARE(page.model->draftPassword(), QString());
        QCOMPARE(page.model->draftPasswordConfirm(), QString());

        const QList<RecordedRequest> updates = page.fx.fake.requestsTo("PUT", "/auth/v1/user");
        QCOMPARE(updates.size(), 2);
        QCOMPARE(updates[0].json().toObject().value("email").toString(), QStringLiteral(" new@example.com"));
        VORLA_COMPARE_JSON(updates[1].json(), (QJsonObject{{"password", "correct horse"}}));
    }

    // Sign-out with the service failing still ends on the onboarding window, in this order.
    void signsOutWhateverTheServiceSays_data()
    {
        QTest::addColumn<bool>("serviceFails");
        QTest::newRow("service answers") << false;
        QTest::newRow("service fails") << true;
    }

    void signsOutWhateverTheServiceSays()
    {
        QFETCH(bool, serviceFails);
        Page page;
        QVERIFY(page.auth);
        page.fx.fake.on("POST", "/auth/v1/logout",
                        serviceFails ? ScriptedResponse::dropped() : ScriptedResponse::empty(204));
        page.defaults.setBool("hasCompletedOnboarding", true);
        page.defaults.setString("onboardingCurrentPage", "profile");
        RecordingWindows windows(&page.defaults, page.analytics.get(), &page.fx.fake);
        page.model->setWindowRouter(&windows);
        const qsizetype earlierEvents = page.analytics->captures().size();
        const int earlierResets = page.analytics->resetCount();
        page.model->signOut();
        QVERIFY(page.fx.settle([&] { return windows.calls.size() == 2; }));
        QCOMPARE(windows.calls, (QStringList{"dismiss library", "open onboarding"}));
        QCOMPARE(windows.completedThen, QStringLiteral("false"));
        QVERIFY(!windows.pageKeptThen);
        QCOMPARE(windows.resetsThen, earlierResets + 1);
        QVERIFY(windows.loggedOutThen);
        QCOMPARE(page.analytics->captures().value(earlierEvents).event, QStringLiteral("signed_out"));
        QVERIFY(!page.auth->isSignedIn());
    }

    // The profile link opens only for a username, as one path piece.
    void opensTheProfile()
    {
        Page page;
        QVERIFY(page.auth);
        RecordingUrlOpener opener;
        page.model->openProfile();
        QCOMPARE(opener.opened(), (QList<QUrl>{ProfileURL::forUsername("ann")}));
        QVERIFY(ProfileURL::forUsername("ann").toString().endsWith("/ann"));
    }
};

QTEST_MAIN(TestSettingsAccount)
#include "tst_settingsaccount.moc"
