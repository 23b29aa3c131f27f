#include "BackendRoundTrip.h"
#include "../account/AccountFixture.h"

#include "AdminModel.h"
#include "AlertPresenter.h"
#include "Analytics.h"
#include "DeveloperFlags.h"
#include "OnboardingController.h"
#include "OpenAIKeyModel.h"
#include "RecordingAnalyticsClient.h"
#include "RecordingWindows.h"
#include "UserDefaults.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace AccountTest;

namespace {

int buttonIndex(const AlertPresenter &alerts, const QString &title)
{
    const QVariantList buttons = alerts.buttonsForView();
    for (int i = 0; i < buttons.size(); ++i) {
        if (buttons[i].toMap().value("title").toString() == title)
            return i;
    }
    return -1;
}

} // namespace

class TestSettingsAdmin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesTheSyncState_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        QTest::newRow("idle") << int(CloudSyncState::idle) << "" << "idle";
        QTest::newRow("syncing") << int(CloudSyncState::syncing) << "" << "syncing";
        QTest::newRow("disabled") << int(CloudSyncState::disabled) << "" << "disabled";
        QTest::newRow("error") << int(CloudSyncState::error) << "offline" << R"(error("offline"))";
    }

    void writesTheSyncState()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(QString, text);
        QCOMPARE(AdminModel::syncStateText({CloudSyncState::Kind(kind), message}), text);
    }

    // The key and user lines follow the saved key and the signed-in user.
    void followsTheKeyAndTheUser()
    {
        AccountFixture fx(true);
        AuthManager *auth = fx.startReady();
        QVERIFY(auth);
        OpenAIKeyModel key;
        AdminModel admin(nullptr, &key);
        QCOMPARE(admin.apiKeyLine(), QStringLiteral("api_key: empty"));
        QCOMPARE(admin.userIdLine(), QStringLiteral("user_id: nil"));
        QCOMPARE(admin.syncStateLine(), QStringLiteral("sync_state: disabled"));
        key.showLoadedKey(QStringLiteral("sk-abc"));
        admin.setAuthManager(auth);
        QCOMPARE(admin.apiKeyLine(), QStringLiteral("api_key: set"));
        QCOMPARE(admin.userIdLine(), QStringLiteral("user_id: ") + userIdUpper);
        QSignalSpy lines(&admin, &AdminModel::stateLinesChanged);
        auth->resetToSignedOut();
        QVERIFY(!lines.isEmpty());
        QCOMPARE(admin.userIdLine(), QStringLiteral("user_id: nil"));
    }

    // The switch copies the flag when the page appears and writes it when switched; the copy
    // itself notifies nobody.
    void mirrorsTheLowSamplesFlag()
    {
        OpenAIKeyModel key;
        DeveloperFlags flags;
        AdminModel admin(nullptr, &key);
        admin.setDeveloperFlags(&flags);
        QSignalSpy flagChanges(&flags, &DeveloperFlags::adminSimulateLowSamplesChanged);
        admin.appear();
        QVERIFY(!admin.simulateLowSamples());
        admin.setSimulateLowSamples(true);
        QVERIFY(flags.adminSimulateLowSamples());
        admin.setSimulateLowSamples(false);
        QVERIFY(!flags.adminSimulateLowSamples());
        QCOMPARE(flagChanges.size(), 2);

        flags.setAdminSimulateLowSamples(true); // from elsewhere: seen at the next appearance
        QVERIFY(!admin.simulateLowSamples());
        admin.appear();
        QVERIFY(admin.simulateLowSamples());
        QCOMPARE(flagChanges.size(), 3);
    }

    // Preview sets the mode and a new run id each time and opens the onboarding window; the
    // account stays signed in and no default changes.
    void previewsTheOnboarding()
    {
        QTemporaryDir dir;
        UserDefaults defaults(dir.filePath("defaults.json"));
        OpenAIKeyModel key;
        OnboardingController onboarding;
        AdminModel admin(&defaults, &key);
        admin.setOnboarding(&onboarding);
        RecordingWindows windows(&defaults);
        admin.setWindowRouter(&windows);
        const QUuid first = onboarding.runID();
        admin.startPreview();
        QCOMPARE(onboarding.mode(), OnboardingController::Mode::preview);
        const QUuid second = onboarding.runID();
        QVERIFY(second != first);
        admin.startPreview();
        QCOMPARE(onboarding.mode(), OnboardingController::Mode::preview);
        QVERIFY(onboarding.runID() != second);
        QCOMPARE(windows.calls, (QStringList{"open onboarding", "open onboarding"}));
        QVERIFY(!defaults.contains("hasCompletedOnboarding"));
        onboarding.contentDisappeared(); // the preview window closed
        QCOMPARE(onboarding.mode(), OnboardingController::Mode::live);
    }

    // "Sign out & start" asks first; confirmed, it signs out whatever the service says and
    // keeps the onboarding step; cancelled, it changes nothing.
    void signsOutAfterTheConfirmation_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }

    void signsOutAfterTheConfirmation()
    {
        QFETCH(bool, confirm);
        QTemporaryDir dir;
        UserDefaults defaults(dir.filePath("defaults.json"));
        defaults.setBool("hasCompletedOnboarding", true);
        defaults.setString("onboardingCurrentPage", "profile");
        auto analytics = std::make_shared<RecordingAnalyticsClient>();
        Analytics::setClient(analytics);
        const auto forget = qScopeGuard([] { Analytics::setClient(nullptr); });
        AccountFixture fx(true);
        AuthManager *auth = fx.startReady();
        QVERIFY(auth);
        fx.fake.on("POST", "/auth/v1/logout", ScriptedResponse::dropped());
        OpenAIKeyModel key;
        AlertPresenter alerts;
        AdminModel admin(&defaults, &key);
        admin.setAuthManager(auth);
        admin.setAlerts(&alerts);
        RecordingWindows windows(&defaults, analytics.get(), &fx.fake);
        admin.setWindowRouter(&windows);

        const qsizetype earlierEvents = analytics->captures().size();
        const int earlierResets = analytics->resetCount();
        admin.signOutAndStart();
        QTRY_VERIFY(alerts.isPresenting());
        QCOMPARE(alerts.title(), QStringLiteral("Sign out and start onboarding?"));
        QCOMPARE(alerts.message(),
                 QStringLiteral("You’ll sign in again from the onboarding window, with Google, Apple, or email."));
        if (confirm)
            alerts.answer(buttonIndex(alerts, QStringLiteral("Sign out & start")));
        else
            alerts.dismiss();

        if (confirm) {
            QVERIFY(fx.settle([&] { return windows.calls.size() == 2; }));
            QCOMPARE(windows.calls, (QStringList{"dismiss library", "open onboarding"}));
            QCOMPARE(windows.completedThen, QStringLiteral("false"));
            QVERIFY(windows.pageKeptThen);
            QCOMPARE(windows.resetsThen, earlierResets + 1);
            QVERIFY(windows.loggedOutThen);
            QCOMPARE(analytics->captures().value(earlierEvents).event, QStringLiteral("signed_out"));
            QVERIFY(!auth->isSignedIn());
        } else {
            QVERIFY(BackendRoundTrip::roundTrip(fx.client->transport()));
            QVERIFY(windows.calls.isEmpty());
            QCOMPARE(analytics->captures().size(), earlierEvents);
            QCOMPARE(analytics->resetCount(), earlierResets);
            QVERIFY(defaults.boolValue("hasCompletedOnboarding"));
            QVERIFY(auth->isSignedIn());
            QVERIFY(fx.fake.requestsTo("POST", "/auth/v1/logout").isEmpty());
        }
        QCOMPARE(defaults.stringValue("onboardingCurrentPage"), QStringLiteral("profile"));
    }
};

QTEST_MAIN(TestSettingsAdmin)
#include "tst_settingsadmin.moc"
