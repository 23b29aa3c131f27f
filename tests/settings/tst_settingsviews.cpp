#include "../account/AccountFixture.h"

#include "AccountSettingsModel.h"
#include "BackendRoundTrip.h"
#include "CaptureManager.h"
#include "InMemoryKeyStore.h"
#include "KeychainStore.h"
#include "PageSnapshot.h"
#include "UserDefaults.h"

#include <QDir>
#include <QQuickItem>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

namespace {

// TextInput's echo modes.
constexpr int normalEcho = 0;
constexpr int passwordEcho = 2;

// The settings as the main window shows them, with a push service, an updater and a QR card
// standing in for the application's.
const QByteArray settingsView = R"(
import QtQuick
import Vorla.Settings

SettingsView {
    pushService: QtObject {
        objectName: "pushService"
        property bool enabled: true
        property bool busy: false
        property string statusMessage: ""
        property var calls: []
        function requestRefresh() { calls = calls.concat(["refresh"]) }
        function requestEnable() { calls = calls.concat(["enable"]) }
        function requestDisable() { calls = calls.concat(["disable"]) }
    }
    softwareUpdater: QtObject {
        objectName: "updater"
        property bool canCheckForUpdates: false
        property bool adminSimulateUpdate: false
        property int checks: 0
        function checkForUpdates() { checks++ }
    }
    qrCard: Component {
        Rectangle { property real size: 100; width: size; height: size; color: "white" }
    }
}
)";

const QSize viewSize(760, 700);

QString textOf(const PageSnapshot &snapshot, const QString &objectName)
{
    QQuickItem *item = snapshot.item(objectName);
    return item ? item->property("text").toString() : QStringLiteral("<none>");
}

void click(QQuickItem *button)
{
    QVERIFY(button);
    QVERIFY(QMetaObject::invokeMethod(button, "clicked"));
}

} // namespace

class TestSettingsViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        for (const char *key : {"openLibraryOnLaunch", "showMenuBarIcon", "defaultSamplesPrivate"})
            UserDefaults::standard()->remove(QLatin1String(key));
    }

    void drawsEveryPage_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("isAdmin");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<bool>("hasContent");
        QTest::newRow("general") << "general" << false << "General" << true;
        QTest::newRow("account") << "account" << false << "Account" << true;
        QTest::newRow("notifications") << "notifications" << false << "Notifications" << true;
        QTest::newRow("capture") << "capture" << false << "Capture & shortcuts" << true;
        QTest::newRow("iPhone") << "iPhone" << false << "Vorla for iPhone" << true;
        QTest::newRow("apiKey") << "apiKey" << false << "OpenAI API key" << true;
        QTest::newRow("aiTools") << "aiTools" << false << "AI tools" << true;
        QTest::newRow("skills") << "skills" << false << "Skill files" << true;
        QTest::newRow("admin") << "admin" << true << "Admin" << true;
        QTest::newRow("admin, not the administrator") << "admin" << false << "Admin" << false;
    }

    void drawsEveryPage()
    {
        QFETCH(QString, page);
        QFETCH(bool, isAdmin);
        QFETCH(QString, heading);
        QFETCH(bool, hasContent);
        PageSnapshot snapshot(QStringLiteral("settings"));
        QVERIFY2(snapshot.loadData(settingsView, {{"page", page}, {"isAdmin", isAdmin}}, viewSize),
                 qPrintable(snapshot.failure()));
        QCOMPARE(textOf(snapshot, "pageHeading"), heading);
        QCOMPARE(snapshot.item("pageContent")->property("item").value<QObject *>() != nullptr, hasContent);
        QVERIFY2(snapshot.write(QStringLiteral("SettingsView"), QString(QTest::currentDataTag()).replace(' ', '-')),
                 qPrintable(snapshot.failure()));
    }

    // The reminder section shows the service's state and error as they change, and asks the
    // service to refresh once when shown.
    void notificationsFollowThePushService()
    {
        PageSnapshot snapshot(QStringLiteral("settings"));
        QVERIFY2(snapshot.loadData(settingsView, {{"page", "notifications"}}, viewSize), qPrintable(snapshot.failure()));
        QObject *push = snapshot.root()->property("pushService").value<QObject *>();
        QCOMPARE(push->property("calls").toStringList(), QStringList{"refresh"});
        QCOMPARE(textOf(snapshot, "reminderStatus"), QStringLiteral("On"));
        QCOMPARE(textOf(snapshot, "reminderToggle"), QStringLiteral("Turn off on this computer"));
        QVERIFY(!snapshot.item("reminderError")->isVisible());

        click(snapshot.item("reminderToggle"));
        QCOMPARE(push->property("calls").toStringList(), (QStringList{"refresh", "disable"}));

        push->setProperty("enabled", false);
        push->setProperty("busy", true);
        push->setProperty("statusMessage", QStringLiteral("Notifications are off in this desktop's settings."));
        QCOMPARE(textOf(snapshot, "reminderStatus"), QStringLiteral("Off"));
        QCOMPARE(textOf(snapshot, "reminderToggle"), QStringLiteral("Enable on this computer"));
        QVERIFY(!snapshot.item("reminderToggle")->isEnabled());
        QVERIFY(snapshot.item("reminderError")->isVisible());
        QCOMPARE(textOf(snapshot, "reminderError"), QStringLiteral("Notifications are off in this desktop's settings."));
        QVERIFY2(snapshot.write(QStringLiteral("SettingsView"), QStringLiteral("notifications-error")),
                 qPrintable(snapshot.failure()));

        push->setProperty("busy", false);
        click(snapshot.item("reminderToggle"));
        QCOMPARE(push->property("calls").toStringList(), (QStringList{"refresh", "disable", "enable"}));
    }

    // The switches show the stored values, write them, and follow a write made elsewhere; the
    // update check waits for the updater.
    void generalPageBindsDefaults()
    {
        PageSnapshot snapshot(QStringLiteral("settings"));
        QVERIFY2(snapshot.loadData(settingsView, {{"page", "general"}}, viewSize), qPrintable(snapshot.failure()));
        QQuickItem *tray = snapshot.item("showMenuBarIcon");
        QVERIFY(snapshot.item("openLibraryOnLaunch")->property("checked").toBool());
        QVERIFY(tray->property("checked").toBool());
        QVERIFY(!snapshot.item("defaultSamplesPrivate")->property("checked").toBool());

        UserDefaults::standard()->setBool(QStringLiteral("showMenuBarIcon"), false);
        QVERIFY(!tray->property("checked").toBool());

        QVERIFY(QMetaObject::invokeMethod(tray, "toggle"));
        QVERIFY(QMetaObject::invokeMethod(tray, "toggled"));
        QCOMPARE(UserDefaults::standard()->value(QStringLiteral("showMenuBarIcon")), QJsonValue(true));

        QQuickItem *check = snapshot.item("checkForUpdates");
        QObject *updater = snapshot.root()->property("softwareUpdater").value<QObject *>();
        QVERIFY(!check->isEnabled());
        updater->setProperty("canCheckForUpdates", true);
        QVERIFY(check->isEnabled());
        click(check);
        QCOMPARE(updater->property("checks").toInt(), 1);
    }

    // A capture under way disables the test capture and says why, until it ends.
    void captureBusyDisablesTestScreenshot()
    {
        CaptureManager capture;
        PageSnapshot snapshot(QStringLiteral("settings"));
        QVERIFY2(snapshot.loadData(settingsView, {{"page", "capture"}, {"captureManager", QVariant::fromValue(&capture)}},
                                   viewSize),
                 qPrintable(snapshot.failure()));
        QVERIFY(snapshot.item("testScreenshot")->isEnabled());
        QVERIFY(!snapshot.item("captureBusy")->isVisible());
        QCOMPARE(textOf(snapshot, "shortcutStatus"), QStringLiteral("Shortcut unavailable"));
        QVERIFY(snapshot.item("tryAgain")->isVisible());

        capture.setState(CaptureManager::CaptureState::reviewing);
        QVERIFY(!snapshot.item("testScreenshot")->isEnabled());
        QVERIFY(snapshot.item("captureBusy")->isVisible());
        QVERIFY2(snapshot.write(QStringLiteral("SettingsView"), QStringLiteral("capture-busy")),
                 qPrintable(snapshot.failure()));
        capture.setState(CaptureManager::CaptureState::idle);
        QVERIFY(snapshot.item("testScreenshot")->isEnabled());
    }

    // The capture page tells each session how capture and the shortcut work there.
    void capturePageTellsTheSession_data()
    {
        QTest::addColumn<QByteArray>("sessionType");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("explanation");
        QTest::newRow("x11") << QByteArray("x11") << ""
                             << "Another app may be using this shortcut. Choose a different combination, or close "
                                "the other app and try again.";
        QTest::newRow("wayland") << QByteArray("wayland")
                                 << "In a Wayland session your desktop hands each screenshot and screen recording "
                                    "to Vorla and may ask you first: allow it when it asks."
                                 << "This desktop doesn’t let apps take a shortcut for the whole desktop. In your "
                                    "desktop’s keyboard settings, add a custom shortcut (such as Super+Shift+T) that "
                                    "runs: vorla --capture";
    }

    void capturePageTellsTheSession()
    {
        QFETCH(QByteArray, sessionType);
        QFETCH(QString, note);
        QFETCH(QString, explanation);
        const QByteArray before = qgetenv("XDG_SESSION_TYPE");
        const auto restore = qScopeGuard([before] { qputenv("XDG_SESSION_TYPE", before); });
        qputenv("XDG_SESSION_TYPE", sessionType);

        PageSnapshot snapshot(QStringLiteral("settings"));
        QVERIFY2(snapshot.loadData(settingsView, {{"page", "capture"}}, viewSize), qPrintable(snapshot.failure()));
        QCOMPARE(textOf(snapshot, "captureHeadline"), QStringLiteral("Screen capture available"));
        QCOMPARE(snapshot.item("captureNote")->isVisible(), !note.isEmpty());
        QCOMPARE(textOf(snapshot, "captureNote"), note);
        QCOMPARE(textOf(snapshot, "shortcutStatus"), QStringLiteral("Shortcut unavailable"));
        QCOMPARE(textOf(snapshot, "shortcutExplanation"), explanation);
        QVERIFY(snapshot.item("tryAgain")->isVisible());
        QVERIFY2(snapshot.write(QStringLiteral("SettingsView"), QStringLiteral("capture-") + sessionType),
                 qPrintable(snapshot.failure()));
    }

    // The key field masks the key until shown, keeps it from input methods, offers Save only
    // for another key, and shows the saved-key line once a key is stored.
    void apiKeyPageEditsTheKey()
    {
        auto keys = std::make_shared<InMemoryKeyStore>();
        KeychainStore::setSharedKeyStore(keys);
        PageSnapshot snapshot(QStringLiteral("settings"));
        QVERIFY2(snapshot.loadData(settingsView, {{"page", "apiKey"}}, viewSize), qPrintable(snapshot.failure()));
        QQuickItem *field = snapshot.item("apiKeyField");
        QCOMPARE(field->property("echoMode").toInt(), passwordEcho);
        const int hints = field->property("inputMethodHints").toInt();
        QVERIFY(hints & Qt::ImhSensitiveData);
        QVERIFY(hints & Qt::ImhNoPredictiveText);
        QVERIFY(!snapshot.item("saveApiKey")->isEnabled());
        QVERIFY(!snapshot.item("removeApiKey")->isVisible());
        QVERIFY(!snapshot.item("savedKeyLine")->isVisible());

        field->setProperty("text", QStringLiteral(" sk-abc ")); // typed
        QVERIFY(QMetaObject::invokeMethod(field, "textEdited"));
        QVERIFY(snapshot.item("saveApiKey")->isEnabled());
        click(snapshot.item("toggleKeyVisible"));
        QCOMPARE(field->property("echoMode").toInt(), normalEcho);
        QCOMPARE(field->property("text").toString(), QStringLiteral(" sk-abc "));

        QVERIFY(QMetaObject::invokeMethod(field, "accepted")); // Return
        QTRY_COMPARE(keys->items().value(QStringLiteral("openai_api_key")), QByteArray("sk-abc"));
        QTRY_VERIFY(snapshot.item("savedKeyLine")->isVisible());
        QCOMPARE(field->property("text").toString(), QStringLiteral("sk-abc"));
        QVERIFY(snapshot.item("removeApiKey")->isVisible());
        QVERIFY(!snapshot.item("saveApiKey")->isEnabled());
        QVERIFY2(snapshot.write(QStringLiteral("SettingsView"), QStringLiteral("apiKey-saved")),
                 qPrintable(snapshot.failure()));
    }

    // The Account page draws the signed-in account, with and without a username, and each
    // editor with its rules; Return in a field saves nothing.
    void accountPageShowsTheAccount_data()
    {
        QTest::addColumn<QJsonObject>("row");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("username");
        QTest::addColumn<bool>("showsAddress");
        QTest::newRow("public") << AccountTest::profileRow("ann", "Ann", true) << "Ann" << "@ann" << true;
        QTest::newRow("no-username") << AccountTest::profileRow(QJsonValue::Null, QJsonValue::Null, false)
                                     << "Not set" << "@—" << false;
    }

    void accountPageShowsTheAccount()
    {
        QFETCH(QJsonObject, row);
        QFETCH(QString, displayName);
        QFETCH(QString, username);
        QFETCH(bool, showsAddress);
        AccountTest::AccountFixture fx(true);
        AuthManager *auth = fx.startReady(row);
        QVERIFY(auth);
        PageSnapshot snapshot(QStringLiteral("settings"));
        QVERIFY2(snapshot.loadData(settingsView, {{"page", "account"}, {"authManager", QVariant::fromValue(auth)}},
                                   viewSize),
                 qPrintable(snapshot.failure()));
        const QString tag = QStringLiteral("account-") + QTest::currentDataTag();
        QCOMPARE(textOf(snapshot, "displayNameRowValue"), displayName);
        QCOMPARE(textOf(snapshot, "usernameRowValue"), username);
        QCOMPARE(textOf(snapshot, "emailRowValue"), QStringLiteral("ann@example.com"));
        QCOMPARE(snapshot.item("profileAddress")->isVisible(), showsAddress);
        QCOMPARE(snapshot.item("openProfile")->isVisible(), showsAddress);
        QCOMPARE(snapshot.item("profileNeedsUsername")->isVisible(), !showsAddress);
        QVERIFY(snapshot.item("publicProfileSwitch")->isEnabled());
        QVERIFY(!snapshot.item("successLine")->isVisible());
        QVERIFY(!snapshot.item("errorLine")->isVisible());
        QVERIFY2(snapshot.write(QStringLiteral("SettingsView"), tag), qPrintable(snapshot.failure()));

        click(snapshot.item("displayNameRowAction"));
        click(snapshot.item("usernameRowAction"));
        click(snapshot.item("passwordRowAction"));
        QQuickItem *password = snapshot.item("newPasswordField");
        QCOMPARE(password->property("echoMode").toInt(), passwordEcho);
        QVERIFY(password->property("inputMethodHints").toInt() & Qt::ImhSensitiveData);
        password->setProperty("text", QStringLiteral("abcdefg"));
        QVERIFY(QMetaObject::invokeMethod(password, "textEdited"));
        QQuickItem *confirm = snapshot.item("confirmPasswordField");
        confirm->setProperty("text", QStringLiteral("abx"));
        QVERIFY(QMetaObject::invokeMethod(confirm, "textEdited"));
        QVERIFY(snapshot.item("passwordMismatch")->isVisible());
        QVERIFY(snapshot.item("passwordTooShort")->isVisible());
        QVERIFY(!snapshot.item("passwordSave")->isEnabled());
        QVERIFY(snapshot.item("displayNameSave")->isEnabled());
        QVERIFY(!snapshot.item("usernameSave")->isEnabled());
        QVERIFY(QMetaObject::invokeMethod(snapshot.item("displayNameField"), "accepted"));
        QVERIFY(snapshot.item("displayNameRowEditor")->isVisible());
        QVERIFY2(snapshot.write(QStringLiteral("SettingsView"), tag + QStringLiteral("-editing")),
                 qPrintable(snapshot.failure()));
        QVERIFY(fx.fake.requestsTo("PATCH", "/rest/v1/profiles").isEmpty());
    }

    // The looked-up username's mark beside the field: a check when free, a cross and a line when
    // taken, nothing when the lookup failed.
    void accountPageMarksTheUsername_data()
    {
        QTest::addColumn<QJsonValue>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("glyph");
        QTest::addColumn<bool>("takenLine");
        QTest::newRow("available") << QJsonValue(QJsonArray()) << 200 << "checkmark.circle.fill" << false;
        QTest::newRow("taken") << QJsonValue(QJsonArray{QJsonObject{{"id", "0C4A1B2D-0000-4000-8000-000000000001"}}})
                               << 200 << "xmark.circle.fill" << true;
        QTest::newRow("failed") << QJsonValue(QJsonObject{{"message", "boom"}}) << 500 << "" << false;
    }

    void accountPageMarksTheUsername()
    {
        QFETCH(QJsonValue, answer);
        QFETCH(int, status);
        QFETCH(QString, glyph);
        QFETCH(bool, takenLine);
        AccountTest::AccountFixture fx(true);
        AuthManager *auth = fx.startReady(AccountTest::profileRow("ann", "Ann", true));
        QVERIFY(auth);
        fx.fake.on("GET", "/rest/v1/profiles", ScriptedResponse::json(answer, status));
        PageSnapshot snapshot(QStringLiteral("settings"));
        QVERIFY2(snapshot.loadData(settingsView, {{"page", "account"}, {"authManager", QVariant::fromValue(auth)}},
                                   viewSize),
                 qPrintable(snapshot.failure()));
        auto *account = snapshot.root()->findChild<AccountSettingsModel *>();
        QVERIFY(account);
        click(snapshot.item("usernameRowAction"));
        account->setDraftUsername(QStringLiteral("dave"));
        fx.clock.advance(400);
        QVERIFY(BackendRoundTrip::roundTrip(fx.client->transport()));
        const auto lookedUp = [&fx] {
            for (const RecordedRequest &request : fx.fake.requestsTo("GET", "/rest/v1/profiles")) {
                if (request.query.queryItemValue(QStringLiteral("username")) == QLatin1String("eq.dave"))
                    return true;
            }
            return false;
        };
        QTRY_VERIFY(lookedUp());
        QVERIFY(BackendRoundTrip::roundTrip(fx.client->transport()));

        QQuickItem *mark = snapshot.item("usernameMark");
        QCOMPARE(mark->isVisible(), !glyph.isEmpty());
        if (!glyph.isEmpty())
            QCOMPARE(mark->property("name").toString(), glyph);
        QCOMPARE(snapshot.item("usernameTaken")->isVisible(), takenLine);
        QVERIFY2(snapshot.write(QStringLiteral("SettingsView"),
                                QStringLiteral("account-username-") + QTest::currentDataTag()),
                 qPrintable(snapshot.failure()));
    }

    // The developer page shows the state lines and writes the update flag straight to the
    // updater.
    void adminPageShowsTheState()
    {
        KeychainStore::setSharedKeyStore(std::make_shared<InMemoryKeyStore>()); // no key saved
        PageSnapshot snapshot(QStringLiteral("settings"));
        QVERIFY2(snapshot.loadData(settingsView, {{"page", "admin"}, {"isAdmin", true}}, viewSize),
                 qPrintable(snapshot.failure()));
        QCOMPARE(textOf(snapshot, "syncStateLine"), QStringLiteral("sync_state: disabled"));
        QCOMPARE(textOf(snapshot, "apiKeyLine"), QStringLiteral("api_key: empty"));
        QCOMPARE(textOf(snapshot, "userIdLine"), QStringLiteral("user_id: nil"));
        QQuickItem *simulateUpdate = snapshot.item("simulateUpdate");
        simulateUpdate->setProperty("checked", true);
        QVERIFY(QMetaObject::invokeMethod(simulateUpdate, "toggled"));
        QObject *updater = snapshot.root()->property("softwareUpdater").value<QObject *>();
        QCOMPARE(updater->property("adminSimulateUpdate").toBool(), true);
        QVERIFY2(snapshot.write(QStringLiteral("SettingsView"), QStringLiteral("admin-update-simulated")),
                 qPrintable(snapshot.failure()));
    }

    // Every tool row shows whether its skill file is in the home folder; the export choices
    // are written at once and none disables another.
    void skillFilesPageBindsTheExportChoices()
    {
        const QString folder = QDir::home().filePath(QStringLiteral(".cursor/skills/vorla/SKILL.md"));
        QVERIFY(QDir().mkpath(folder));
        const auto removeFolder = qScopeGuard([] { QDir(QDir::home().filePath(QStringLiteral(".cursor"))).removeRecursively(); });
        for (const char *key : {"enableSkillExport", "exportToCodex", "antiSlopEnabled"})
            UserDefaults::standard()->remove(QLatin1String(key));

        PageSnapshot snapshot(QStringLiteral("settings"));
        QVERIFY2(snapshot.loadData(settingsView, {{"page", "skills"}}, QSize(760, 1200)), qPrintable(snapshot.failure()));
        QCOMPARE(textOf(snapshot, "skillStatus-Cursor"), QStringLiteral("File present"));
        QCOMPARE(textOf(snapshot, "skillStatus-Codex"), QStringLiteral("Not exported"));
        QVERIFY(snapshot.item("enableSkillExport")->property("checked").toBool());
        QVERIFY(!snapshot.item("antiSlopEnabled")->property("checked").toBool());
        QVERIFY(!snapshot.item("preferenceSyncError")->isVisible());

        QQuickItem *exportSwitch = snapshot.item("enableSkillExport");
        QVERIFY(QMetaObject::invokeMethod(exportSwitch, "toggle"));
        QVERIFY(QMetaObject::invokeMethod(exportSwitch, "toggled"));
        QCOMPARE(UserDefaults::standard()->value(QStringLiteral("enableSkillExport")), QJsonValue(false));
        QQuickItem *codex = snapshot.item("exportToCodex");
        QVERIFY(codex->isEnabled());
        QVERIFY(QMetaObject::invokeMethod(codex, "toggle"));
        QVERIFY(QMetaObject::invokeMethod(codex, "toggled"));
        QCOMPARE(UserDefaults::standard()->value(QStringLiteral("exportToCodex")), QJsonValue(false));
        QCOMPARE(textOf(snapshot, "skillStatus-Cursor"), QStringLiteral("File present"));
        QVERIFY2(snapshot.write(QStringLiteral("SettingsView"), QStringLiteral("skills-export-off")),
                 qPrintable(snapshot.failure()));
        UserDefaults::standard()->remove(QStringLiteral("enableSkillExport"));
        UserDefaults::standard()->remove(QStringLiteral("exportToCodex"));
    }

    void sidebarFiltersAndLeaves()
    {
        PageSnapshot snapshot(QStringLiteral("settings"));
        QVERIFY2(snapshot.load(QStringLiteral("Vorla.Settings"), QStringLiteral("SettingsSidebar"),
                               {{"page", "capture"}, {"isAdmin", false}}, QSize(245, 600)),
                 qPrintable(snapshot.failure()));
        QObject *sidebar = snapshot.root();
        QSignalSpy chosen(sidebar, SIGNAL(pageChosen(QString)));
        QSignalSpy closed(sidebar, SIGNAL(closed()));
        QVERIFY(snapshot.item("settingsRow-capture")->property("isSelected").toBool());
        QVERIFY(!snapshot.item("settingsRow-admin"));
        QVERIFY2(snapshot.write(QStringLiteral("SettingsSidebar"), QStringLiteral("default")),
                 qPrintable(snapshot.failure()));

        snapshot.item("settingsSearch")->setProperty("text", QStringLiteral("key"));
        QVERIFY(!snapshot.item("settingsRow-general"));
        click(snapshot.item("settingsRow-apiKey"));
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).at(0).toString(), QStringLiteral("apiKey"));
        QCOMPARE(snapshot.item("settingsSearch")->property("text").toString(), QStringLiteral("key"));
        QVERIFY2(snapshot.write(QStringLiteral("SettingsSidebar"), QStringLiteral("query")),
                 qPrintable(snapshot.failure()));

        QVERIFY(QMetaObject::invokeMethod(sidebar, "exitCommand"));
        QCOMPARE(closed.size(), 0);
        QCOMPARE(snapshot.item("settingsSearch")->property("text").toString(), QString());
        QVERIFY(snapshot.item("settingsRow-general"));
        QVERIFY(QMetaObject::invokeMethod(sidebar, "exitCommand"));
        QCOMPARE(closed.size(), 1);

        click(snapshot.item("settingsBack"));
        QCOMPARE(closed.size(), 2);

        sidebar->setProperty("isAdmin", true);
        QVERIFY(snapshot.item("settingsRow-admin"));
        QVERIFY2(snapshot.write(QStringLiteral("SettingsSidebar"), QStringLiteral("administrator")),
                 qPrintable(snapshot.failure()));
    }
};

QTEST_MAIN(TestSettingsViews)
#include "tst_settingsviews.moc"
