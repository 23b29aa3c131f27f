// Changing settings and restarting, as a user walks it in the main window: the account's
// public address and username, the OpenAI key and the reminders on a desktop without a keyring
// or a notification service, a check for updates without an update feed, and a quit with
// Ctrl+Q after which the window comes back as large, where, and on the page it was.

#include "Journey.h"
#include "VorlaApp.h"

#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

// The desktop of this journey runs no session bus, so neither a keyring nor a notification
// service answers, whatever the computer running the test has (set before anything connects).
const bool settingsJourneyHasNoSessionBus = [] {
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vorla-journey-no-session-bus");
    return true;
}();

} // namespace

class TestSettingsJourney : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void changesSettingsAndRestarts()
    {
        Journey user;
        QVERIFY2(user.signUp(QStringLiteral("walker")), user.why());
        QVERIFY2(user.key(QKeySequence(QStringLiteral("Ctrl+,"))), user.why());
        QVERIFY2(user.waitFor("SettingsView"), user.why());

        // Account: the public address names the service's port; Edit puts the caret in the field.
        QVERIFY2(user.click("settingsRow-account"), user.why());
        QVERIFY2(user.waitFor("profileAddress"), user.why());
        const QUrl service = Journey::service().url();
        const QString username = user.text("usernameRowValue").mid(1);
        QCOMPARE(user.text("profileAddress"), QStringLiteral("127.0.0.1:%1/%2").arg(service.port()).arg(username));
        QVERIFY2(user.click("usernameRowAction"), user.why());
        QVERIFY2(user.waitUntil([&] { return user.item("usernameField")->hasActiveFocus(); }, "the username field's focus"),
                 user.why());
        QVERIFY2(user.key(QKeySequence::SelectAll), user.why());
        QVERIFY2(user.type("walker-" + QString::number(service.port())), user.why());
        QVERIFY2(user.waitUntil([&] { return user.item("usernameSave")->isEnabled(); }, "Save"), user.why());
        QVERIFY2(user.click("usernameSave"), user.why());
        QVERIFY2(user.waitForText("usernameRowValue", "@walker-" + QString::number(service.port())), user.why());
        QCOMPARE(user.rows("profiles?select=username&id=eq." + user.userID()).first().toObject().value("username").toString(),
                 "walker-" + QString::number(service.port()));

        // The OpenAI key: no keyring runs here, and the page says which service to start.
        QVERIFY2(user.click("settingsRow-apiKey"), user.why());
        QVERIFY2(user.click("apiKeyField"), user.why());
        QVERIFY2(user.type("sk-test-key"), user.why());
        QVERIFY2(user.click("saveApiKey"), user.why());
        QVERIFY2(user.waitFor("apiKeyError"), user.why());
        QVERIFY2(user.text("apiKeyError").contains("no keyring service is running"), qPrintable(user.text("apiKeyError")));
        QVERIFY(user.text("apiKeyError").contains("Secret Service"));

        // Reminders: no notification service runs here either.
        QVERIFY2(user.click("settingsRow-notifications"), user.why());
        QVERIFY2(user.click("reminderToggle"), user.why());
        QVERIFY2(user.waitFor("reminderError"), user.why());
        QVERIFY2(user.text("reminderError").startsWith("Reminders need the desktop’s notification service"),
                 qPrintable(user.text("reminderError")));

        // Check for Updates in a build without an update feed says so.
        QVERIFY2(user.click("railAvatar"), user.why());
        QVERIFY2(user.click("updatesItem"), user.why());
        QVERIFY2(user.waitForText("alertMessage", "No update feed is configured for this build. Update Vorla the way you "
                                                  "installed it."),
                 user.why());
        QVERIFY2(user.click("alertButton0"), user.why());
        QVERIFY2(user.waitForGone("alertMessage"), user.why());

        // Quit with Ctrl+Q from a larger window on the settings: the next launch opens it as
        // large, where it was, on the settings.
        user.window()->setGeometry(QRect(60, 40, 1200, 760));
        QVERIFY2(user.settle(), user.why());
        QVERIFY2(user.quit(), user.why());
        QVERIFY2(user.restart(), user.why());
        QCOMPARE(user.window()->geometry(), QRect(60, 40, 1200, 760));
        QVERIFY2(user.waitFor("SettingsView"), user.why());
        QVERIFY2(user.snapshot("LibraryWindow", "settings-after-restart"), user.why());
    }
};

QTEST_MAIN(TestSettingsJourney)
#include "tst_journey_settings.moc"
