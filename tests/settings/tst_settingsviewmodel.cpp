#include "CaptureManager.h"
#include "HotkeyManager.h"
#include "InMemoryKeyStore.h"
#include "KeychainStatus.h"
#include "KeychainStore.h"
#include "LibraryNotifications.h"
#include "NotificationCenter.h"
#include "SettingsViewModel.h"
#include "ShortcutPreset.h"
#include "UserDefaults.h"
#include "X11KeyGrabber.h"

#include <QCoroSignal>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using Stored = SettingsSwitches::StoredDefault;

const CaptureAccess x11(QStringLiteral("xcb"), QStringLiteral("x11"));
const CaptureAccess wayland(QStringLiteral("wayland"), QStringLiteral("wayland"), true);

// The sessions of the data tables by name.
CaptureAccess session(const QString &name)
{
    if (name == QLatin1String("wayland"))
        return wayland;
    if (name == QLatin1String("wayland without portal"))
        return CaptureAccess(QStringLiteral("wayland"), QStringLiteral("wayland"), false);
    return x11;
}

// Counts the posts of one notification on the default center.
struct PostCounter
{
    explicit PostCounter(const QString &name)
    {
        NotificationCenter::defaultCenter()->observe(name, &context, [this](const QVariant &) { ++count; });
    }
    QObject context;
    int count = 0;
};

// A key store whose reads wait until released, as the desktop's secret store may.
class HeldKeyStore final : public QObject, public KeyStore
{
    Q_OBJECT

public:
    QCoro::Task<qint32> write(QString, QByteArray, bool) override { co_return KeychainStatus::InternalComponent; }
    QCoro::Task<KeyStoreReadResult> read(QString account, bool) override
    {
        accounts.append(account);
        co_await qCoro(this, &HeldKeyStore::released);
        co_return KeyStoreReadResult{KeychainStatus::Success, stored};
    }
    QCoro::Task<qint32> remove(QString) override { co_return KeychainStatus::InternalComponent; }

    QByteArray stored;
    QStringList accounts;

Q_SIGNALS:
    void released();
};

} // namespace

class TestSettingsViewModel : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<UserDefaults> m_defaults;

    std::unique_ptr<SettingsViewModel> makeModel(const CaptureAccess &access = x11)
    {
        return std::make_unique<SettingsViewModel>(m_defaults.get(), access, m_dir.path());
    }

private Q_SLOTS:
    void init()
    {
        m_defaults = std::make_unique<UserDefaults>(m_dir.filePath(QStringLiteral("defaults.ini")));
        UserDefaults::standard()->remove(QLatin1String(ShortcutPresets::defaultsKey));
        SettingsCaptureState::setHotkeyManagerAccessor({});
    }
    void cleanup()
    {
        KeychainStore::setSharedKeyStore(std::make_shared<InMemoryKeyStore>());
        m_defaults.reset();
        QFile::remove(m_dir.filePath(QStringLiteral("defaults.ini")));
    }

    // Each switch shows its default until stored, writes its key at once, and follows a write
    // made elsewhere (the tray icon's menu, another window).
    void switchesRoundTripThroughDefaults_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("absent");
        QTest::newRow("open library") << QByteArray("openLibraryOnLaunch") << "openLibraryOnLaunch" << true;
        QTest::newRow("tray icon") << QByteArray("showMenuBarIcon") << "showMenuBarIcon" << true;
        QTest::newRow("private samples") << QByteArray("defaultSamplesPrivate") << "defaultSamplesPrivate" << false;
        QTest::newRow("skill export") << QByteArray("enableSkillExport") << "enableSkillExport" << true;
        QTest::newRow("codex") << QByteArray("exportToCodex") << "exportToCodex" << true;
        QTest::newRow("claude") << QByteArray("exportToClaude") << "exportToClaude" << true;
        QTest::newRow("cursor") << QByteArray("exportToCursor") << "exportToCursor" << true;
        QTest::newRow("swipe insights") << QByteArray("includeSwipeInsights") << "includeSwipeInsights" << true;
        QTest::newRow("anti preferences") << QByteArray("includeAntiPreferences") << "includeAntiPreferences" << true;
        QTest::newRow("sample images") << QByteArray("includeSampleImages") << "includeSampleImages" << true;
        QTest::newRow("anti slop") << QByteArray("antiSlopEnabled") << "antiSlopEnabled" << false;
    }

    void switchesRoundTripThroughDefaults()
    {
        QFETCH(QByteArray, property);
        QFETCH(QString, key);
        QFETCH(bool, absent);
        auto model = makeModel();
        QSignalSpy changed(model->switches(), &SettingsSwitches::changed);

        QCOMPARE(model->switches()->property(property).toBool(), absent);
        QVERIFY(!m_defaults->contains(key));

        QVERIFY(model->switches()->setProperty(property, !absent));
        QCOMPARE(m_defaults->value(key), QJsonValue(!absent));
        QCOMPARE(changed.size(), 1);

        m_defaults->setBool(key, absent); // written elsewhere
        QCOMPARE(changed.size(), 2);
        QCOMPARE(model->switches()->property(property).toBool(), absent);

        m_defaults->setBool(QStringLiteral("unrelatedKey"), true);
        QCOMPARE(changed.size(), 2);
    }

    // Switching to the value shown while the key is absent stores it, so the choice stays
    // whatever the default becomes; the same value again writes nothing.
    void storesTheDefaultWhenChosen()
    {
        auto model = makeModel();
        QSignalSpy changed(model->switches(), &SettingsSwitches::changed);
        model->switches()->setShowMenuBarIcon(true);
        QCOMPARE(m_defaults->value(QStringLiteral("showMenuBarIcon")), QJsonValue(true));
        model->switches()->setShowMenuBarIcon(true);
        QCOMPARE(changed.size(), 1);
    }

    void presetFallsBackToTheFirst_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("none") << QString() << 0 << "Press Super+Shift+T from any app to start a capture.";
        QTest::newRow("unknown") << "cmdShiftZ" << 0 << "Press Super+Shift+T from any app to start a capture.";
        QTest::newRow("known") << "cmdOptionS" << 3 << "Press Super+Alt+S from any app to start a capture.";
    }

    void presetFallsBackToTheFirst()
    {
        QFETCH(QString, stored);
        QFETCH(int, index);
        QFETCH(QString, subtitle);
        if (!stored.isNull())
            UserDefaults::standard()->setString(QLatin1String(ShortcutPresets::defaultsKey), stored);
        PostCounter saved(QLatin1String(ShortcutPresets::changedNotification));

        auto model = makeModel();
        QCOMPARE(model->capture()->selectedPreset(), index);
        QCOMPARE(model->capture()->shortcutSubtitle(), subtitle);
        QCOMPARE(UserDefaults::standard()->stringValue(QLatin1String(ShortcutPresets::defaultsKey)), stored);
        QCOMPARE(saved.count, 0);
        QCOMPARE(model->capture()->presetLabels(), (QStringList{"Super+Shift+T", "Super+Ctrl+T", "Super+Alt+T", "Super+Alt+S",
                                                     "Super+Shift+C"}));
    }

    // Only a real change saves the preset, which announces it for the shell to register.
    void savesPresetOnlyOnARealChange()
    {
        PostCounter saved(QLatin1String(ShortcutPresets::changedNotification));
        auto model = makeModel();
        QSignalSpy subtitle(model->capture(), &SettingsCaptureState::selectedPresetChanged);

        model->capture()->setSelectedPreset(0);
        model->capture()->setSelectedPreset(9);
        model->capture()->setSelectedPreset(-1);
        QCOMPARE(saved.count, 0);
        QVERIFY(!UserDefaults::standard()->contains(QLatin1String(ShortcutPresets::defaultsKey)));

        model->capture()->setSelectedPreset(4);
        QCOMPARE(saved.count, 1);
        QCOMPARE(subtitle.size(), 1);
        QCOMPARE(UserDefaults::standard()->stringValue(QLatin1String(ShortcutPresets::defaultsKey)),
                 QStringLiteral("cmdShiftC"));
        QCOMPARE(model->capture()->shortcutSubtitle(), QStringLiteral("Press Super+Shift+C from any app to start a capture."));

        model->capture()->setSelectedPreset(4);
        QCOMPARE(saved.count, 1);
    }

    // The shortcut's readiness is read again on its notification and when the application
    // becomes active, through the application's hot-key manager, while the settings are open.
    void refreshesReadinessOnNotificationAndActivation()
    {
        int reads = 0;
        SettingsCaptureState::setHotkeyManagerAccessor([&reads]() -> HotkeyManager * {
            ++reads;
            return nullptr;
        });
        auto model = makeModel();
        model->appear();
        QCOMPARE(reads, 1);
        QVERIFY(!model->capture()->globalShortcutReady());
        QVERIFY(model->capture()->screenRecordingGranted());

        NotificationCenter::defaultCenter()->post(QLatin1String(HotkeyManager::readinessChangedNotification));
        QCOMPARE(reads, 2);
        NotificationCenter::defaultCenter()->post(QStringLiteral("somethingElse"));
        QCOMPARE(reads, 2);
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        QCOMPARE(reads, 2);
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        QCOMPARE(reads, 3);

        model.reset();
        NotificationCenter::defaultCenter()->post(QLatin1String(HotkeyManager::readinessChangedNotification));
        QCOMPARE(reads, 3);
    }

    // A manager whose registration failed (here: no X11 to grab on) leaves the shortcut
    // unavailable after "Try again"; without a manager nothing is registered.
    void retryRegistersOnlyWithAManager()
    {
        auto model = makeModel();
        model->capture()->retryShortcut();
        QVERIFY(!model->capture()->globalShortcutReady());

        HotkeyManager hotkeys(nullptr);
        SettingsCaptureState::setHotkeyManagerAccessor([&hotkeys] { return &hotkeys; });
        PostCounter readiness(QLatin1String(HotkeyManager::readinessChangedNotification));
        model->capture()->retryShortcut();
        QVERIFY(readiness.count >= 1);
        QCOMPARE(hotkeys.registrationError(), std::optional<int>(HotkeyManager::unavailableStatus));
        QVERIFY(!model->capture()->globalShortcutReady());
        QVERIFY(model->capture()->shortcutExplanation().endsWith(QStringLiteral("that runs: vorla --capture")));
    }

    // X11 reads the display server and needs no permission; a Wayland session captures
    // through the desktop portal, which asks the user itself, and records nothing yet.
    void reportsCaptureAccessOfTheSession_data()
    {
        QTest::addColumn<QString>("access");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<QString>("note");
        QTest::newRow("x11") << "x11" << true << "";
        QTest::newRow("wayland") << "wayland" << true
                                 << "In a Wayland session your desktop hands each screenshot and screen recording "
                                    "to Vorla and may ask you first: allow it when it asks.";
        QTest::newRow("wayland without the portal") << "wayland without portal" << false
            << "Screen capture isn’t available in a Wayland session on this computer. Use Upload Image… instead.";
    }

    void reportsCaptureAccessOfTheSession()
    {
        QFETCH(QString, access);
        QFETCH(bool, granted);
        QFETCH(QString, note);
        auto model = makeModel(session(access));
        QVERIFY(!model->capture()->screenRecordingGranted());
        model->appear();
        QCOMPARE(model->capture()->screenRecordingGranted(), granted);
        QCOMPARE(model->capture()->screenCaptureNote(), note);
    }

    // What the page says while the shortcut is unavailable follows the session and the
    // hot-key manager's last answer.
    void explainsAnUnavailableShortcut_data()
    {
        QTest::addColumn<QString>("access");
        QTest::addColumn<QString>("manager");
        QTest::addColumn<QString>("explanation");
        const QString taken = QStringLiteral("Another app may be using this shortcut. Choose a different combination, "
                                             "or close the other app and try again.");
        const QString makeOne = QStringLiteral("This desktop doesn’t let apps take a shortcut for the whole desktop. "
                                               "In your desktop’s keyboard settings, add a custom shortcut (such as "
                                               "Super+Shift+T) that runs: vorla --capture");
        const QString waiting =
            QStringLiteral("Waiting for your desktop to set up the shortcut. It may ask you to confirm the keys.");
        QTest::newRow("x11, no manager") << "x11" << "none" << taken;
        QTest::newRow("x11, keys held by another app") << "x11" << "taken" << taken;
        QTest::newRow("x11, nothing to grab on") << "x11" << "unavailable" << makeOne;
        QTest::newRow("wayland, no manager") << "wayland" << "none" << makeOne;
        QTest::newRow("wayland, desktop not answered") << "wayland" << "asked" << waiting;
        QTest::newRow("wayland, desktop binds none") << "wayland" << "unavailable" << makeOne;
    }

    void explainsAnUnavailableShortcut()
    {
        QFETCH(QString, access);
        QFETCH(QString, manager);
        QFETCH(QString, explanation);
        HotkeyManager hotkeys(nullptr);
        if (manager == QLatin1String("taken"))
            hotkeys.updateRegistrationStatus(X11KeyGrabber::badAccess);
        else if (manager == QLatin1String("unavailable"))
            hotkeys.updateRegistrationStatus(HotkeyManager::unavailableStatus);
        if (manager != QLatin1String("none"))
            SettingsCaptureState::setHotkeyManagerAccessor([&hotkeys] { return &hotkeys; });
        auto model = makeModel(session(access));
        model->appear();
        QVERIFY(!model->capture()->globalShortcutReady());
        QCOMPARE(model->capture()->shortcutExplanation(), explanation);
    }

    // Where the desktop binds no shortcut, the sentence names the preset just chosen and
    // changes as the manager answers.
    void explanationFollowsThePresetAndTheManager()
    {
        auto model = makeModel(wayland);
        model->appear();
        QSignalSpy changed(model->capture(), &SettingsCaptureState::captureFlagsChanged);
        model->capture()->setSelectedPreset(static_cast<int>(ShortcutPreset::cmdOptionS));
        QCOMPARE(changed.size(), 1);
        QVERIFY(model->capture()->shortcutExplanation().contains(QStringLiteral("(such as Super+Alt+S)")));

        HotkeyManager hotkeys(nullptr);
        SettingsCaptureState::setHotkeyManagerAccessor([&hotkeys] { return &hotkeys; });
        NotificationCenter::defaultCenter()->post(QLatin1String(HotkeyManager::readinessChangedNotification));
        QCOMPARE(model->capture()->shortcutExplanation(), QStringLiteral("Waiting for your desktop to set up the shortcut. It "
                                                              "may ask you to confirm the keys."));
        hotkeys.updateRegistrationStatus(HotkeyManager::unavailableStatus); // posts the notification
        QVERIFY(model->capture()->shortcutExplanation().contains(QStringLiteral("(such as Super+Alt+S)")));
        QCOMPARE(changed.size(), 3);
    }

    // A test capture is offered only while no capture or upload is under way.
    void testCaptureFollowsTheCaptureState()
    {
        auto model = makeModel();
        QVERIFY(!model->capture()->canTestCapture());
        QVERIFY(!model->capture()->isCaptureBusy());

        CaptureManager capture;
        model->capture()->setCaptureManager(&capture);
        QSignalSpy changed(model->capture(), &SettingsCaptureState::captureStateChanged);
        QVERIFY(model->capture()->canTestCapture());

        capture.setState(CaptureManager::CaptureState::selecting);
        QCOMPARE(changed.size(), 1);
        QVERIFY(!model->capture()->canTestCapture());
        QVERIFY(model->capture()->isCaptureBusy());

        capture.setState(CaptureManager::CaptureState::idle);
        QVERIFY(model->capture()->canTestCapture());
        QVERIFY(!model->capture()->isCaptureBusy());
    }

    // The stored key is read once per opening, as it is (not trimmed); a missing item, a store
    // that fails and bytes that are not UTF-8 all show as no key, without an error.
    void loadsTheStoredKey_data()
    {
        QTest::addColumn<QByteArray>("stored"); // null: no item
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("key");
        QTest::newRow("none") << QByteArray() << int(KeychainStatus::Success) << "";
        QTest::newRow("kept as stored") << QByteArray(" sk-abc\n") << int(KeychainStatus::Success) << " sk-abc\n";
        QTest::newRow("not UTF-8") << QByteArray("sk-\xff\xfe") << int(KeychainStatus::Success) << "";
        QTest::newRow("store failing") << QByteArray("sk-abc") << int(KeychainStatus::NotAvailable) << "";
    }

    void loadsTheStoredKey()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, failure);
        QFETCH(QString, key);
        auto keys = std::make_shared<InMemoryKeyStore>();
        if (!stored.isNull())
            QCoro::waitFor(keys->write(QStringLiteral("openai_api_key"), stored, true));
        keys->setFailure(failure);
        KeychainStore::setSharedKeyStore(keys);

        auto model = makeModel();
        QSignalSpy changed(model->openAIKey(), &OpenAIKeyModel::changed);
        model->appear();
        QTRY_COMPARE(changed.size(), 1);
        QCOMPARE(model->openAIKey()->apiKey(), key);
        QCOMPARE(model->openAIKey()->savedApiKey(), key);
    }

    // The key arrives after the page shows: the view answers meanwhile, a key typed before it
    // arrives stays in the field, the notifications' refreshes do not read it again, and
    // closing the settings first drops the answer.
    void loadsTheKeyInTheBackground()
    {
        auto keys = std::make_shared<HeldKeyStore>();
        keys->stored = QByteArrayLiteral("sk-stored");
        KeychainStore::setSharedKeyStore(keys);

        auto model = makeModel();
        model->appear();
        QCOMPARE(keys->accounts, QStringList{"openai_api_key"});
        QCOMPARE(model->openAIKey()->apiKey(), QString());
        QVERIFY(model->capture()->screenRecordingGranted()); // the capture flags do not wait for the key

        NotificationCenter::defaultCenter()->post(QLatin1String(HotkeyManager::readinessChangedNotification));
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        QCOMPARE(keys->accounts.size(), 1);

        model->openAIKey()->setApiKey(QStringLiteral("sk-typed"));
        Q_EMIT keys->released();
        QTRY_COMPARE(model->openAIKey()->savedApiKey(), QStringLiteral("sk-stored"));
        QCOMPARE(model->openAIKey()->apiKey(), QStringLiteral("sk-typed"));

        auto untouched = makeModel();
        untouched->appear();
        Q_EMIT keys->released();
        QTRY_COMPARE(untouched->openAIKey()->apiKey(), QStringLiteral("sk-stored"));

        auto closed = makeModel();
        closed->appear();
        closed.reset();
        Q_EMIT keys->released();
        QCoreApplication::processEvents();
        QCOMPARE(keys->accounts.size(), 3);
    }

    void gatesTheDeveloperPage()
    {
        auto model = makeModel();
        QSignalSpy gate(model.get(), &SettingsViewModel::showsPageContentChanged);
        model->setPage(QStringLiteral("admin"));
        QCOMPARE(model->title(), QStringLiteral("Admin"));
        QVERIFY(!model->showsPageContent());
        model->setIsAdmin(true);
        QVERIFY(model->showsPageContent());
        model->setPage(QStringLiteral("capture"));
        QCOMPARE(model->title(), QStringLiteral("Capture & shortcuts"));
        model->setIsAdmin(false);
        QVERIFY(model->showsPageContent());
        QCOMPARE(gate.size(), 2);
    }

    void openAIToolsAsksTheMainWindow()
    {
        PostCounter posted(LibraryNotifications::openAITools);
        auto model = makeModel();
        model->openAITools();
        QCOMPARE(posted.count, 1);
        QCOMPARE(m_defaults->contains(QStringLiteral("openLibraryOnLaunch")), false);
    }
};

QTEST_MAIN(TestSettingsViewModel)
#include "tst_settingsviewmodel.moc"
