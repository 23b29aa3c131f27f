#include "CaptureManager.h"
#include "HotkeyManager.h"
#include "NotificationCenter.h"
#include "SettingsViewModel.h"
#include "ShortcutPreset.h"
#include "UserDefaults.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using Stored = SettingsViewModel::StoredDefault;

const CaptureAccess x11(QStringLiteral("xcb"), QStringLiteral("x11"));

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

} // namespace

class TestSettingsViewModel : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<UserDefaults> m_defaults;

    std::unique_ptr<SettingsViewModel> makeModel(const CaptureAccess &access = x11)
    {
        return std::make_unique<SettingsViewModel>(m_defaults.get(), access);
    }

private Q_SLOTS:
    void init()
    {
        m_defaults = std::make_unique<UserDefaults>(m_dir.filePath(QStringLiteral("defaults.ini")));
        UserDefaults::standard()->remove(QLatin1String(ShortcutPresets::defaultsKey));
        SettingsViewModel::setHotkeyManagerAccessor({});
    }
    void cleanup()
    {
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
        QSignalSpy changed(model.get(), &SettingsViewModel::storedDefaultsChanged);

        QCOMPARE(model->property(property).toBool(), absent);
        QVERIFY(!m_defaults->contains(key));

        QVERIFY(model->setProperty(property, !absent));
        QCOMPARE(m_defaults->value(key), QJsonValue(!absent));
        QCOMPARE(changed.size(), 1);

        m_defaults->setBool(key, absent); // written elsewhere
        QCOMPARE(changed.size(), 2);
        QCOMPARE(model->property(property).toBool(), absent);

        m_defaults->setBool(QStringLiteral("unrelatedKey"), true);
        QCOMPARE(changed.size(), 2);
    }

    // Switching to the value shown while the key is absent stores it, so the choice stays
    // whatever the default becomes; the same value again writes nothing.
    void storesTheDefaultWhenChosen()
    {
        auto model = makeModel();
        QSignalSpy changed(model.get(), &SettingsViewModel::storedDefaultsChanged);
        model->setShowMenuBarIcon(true);
        QCOMPARE(m_defaults->value(QStringLiteral("showMenuBarIcon")), QJsonValue(true));
        model->setShowMenuBarIcon(true);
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
        QCOMPARE(model->selectedPreset(), index);
        QCOMPARE(model->shortcutSubtitle(), subtitle);
        QCOMPARE(UserDefaults::standard()->stringValue(QLatin1String(ShortcutPresets::defaultsKey)), stored);
        QCOMPARE(saved.count, 0);
        QCOMPARE(model->presetLabels(), (QStringList{"Super+Shift+T", "Super+Ctrl+T", "Super+Alt+T", "Super+Alt+S",
                                                     "Super+Shift+C"}));
    }

    // Only a real change saves the preset, which announces it for the shell to register.
    void savesPresetOnlyOnARealChange()
    {
        PostCounter saved(QLatin1String(ShortcutPresets::changedNotification));
        auto model = makeModel();
        QSignalSpy subtitle(model.get(), &SettingsViewModel::selectedPresetChanged);

        model->setSelectedPreset(0);
        model->setSelectedPreset(9);
        model->setSelectedPreset(-1);
        QCOMPARE(saved.count, 0);
        QVERIFY(!UserDefaults::standard()->contains(QLatin1String(ShortcutPresets::defaultsKey)));

        model->setSelectedPreset(4);
        QCOMPARE(saved.count, 1);
        QCOMPARE(subtitle.size(), 1);
        QCOMPARE(UserDefaults::standard()->stringValue(QLatin1String(ShortcutPresets::defaultsKey)),
                 QStringLiteral("cmdShiftC"));
        QCOMPARE(model->shortcutSubtitle(), QStringLiteral("Press Super+Shift+C from any app to start a capture."));

        model->setSelectedPreset(4);
        QCOMPARE(saved.count, 1);
    }

    // The shortcut's readiness is read again on its notification and when the application
    // becomes active, through the application's hot-key manager, while the settings are open.
    void refreshesReadinessOnNotificationAndActivation()
    {
        int reads = 0;
        SettingsViewModel::setHotkeyManagerAccessor([&reads]() -> HotkeyManager * {
            ++reads;
            return nullptr;
        });
        auto model = makeModel();
        model->appear();
        QCOMPARE(reads, 1);
        QVERIFY(!model->globalShortcutReady());
        QVERIFY(model->screenRecordingGranted());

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
        model->retryShortcut();
        QVERIFY(!model->globalShortcutReady());

        HotkeyManager hotkeys(nullptr);
        SettingsViewModel::setHotkeyManagerAccessor([&hotkeys] { return &hotkeys; });
        PostCounter readiness(QLatin1String(HotkeyManager::readinessChangedNotification));
        model->retryShortcut();
        QVERIFY(readiness.count >= 1);
        QCOMPARE(hotkeys.registrationError(), std::optional<int>(HotkeyManager::unavailableStatus));
        QVERIFY(!model->globalShortcutReady());
    }

    void reportsCaptureAccessOfTheSession_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("session");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("explanation");
        QTest::newRow("x11") << "xcb" << "x11" << true << ""
                             << "Another app may be using this shortcut. Choose a different combination, or close "
                                "the other app and try again.";
        QTest::newRow("wayland") << "wayland" << "wayland" << false
                                 << "Screen capture needs an X11 session: log in with “Xorg” or “X11” to capture "
                                    "your screen."
                                 << "A Wayland session lets no app take a key combination for the whole desktop. Log "
                                    "in with an X11 session to use the global shortcut.";
    }

    void reportsCaptureAccessOfTheSession()
    {
        QFETCH(QString, platform);
        QFETCH(QString, session);
        QFETCH(bool, granted);
        QFETCH(QString, note);
        QFETCH(QString, explanation);
        auto model = makeModel(CaptureAccess(platform, session));
        QVERIFY(!model->screenRecordingGranted());
        model->appear();
        QCOMPARE(model->screenRecordingGranted(), granted);
        QCOMPARE(model->screenCaptureNote(), note);
        QCOMPARE(model->shortcutExplanation(), explanation);
    }

    // A test capture is offered only while no capture or upload is under way.
    void testCaptureFollowsTheCaptureState()
    {
        auto model = makeModel();
        QVERIFY(!model->canTestCapture());
        QVERIFY(!model->isCaptureBusy());

        CaptureManager capture;
        model->setCaptureManager(&capture);
        QSignalSpy changed(model.get(), &SettingsViewModel::captureStateChanged);
        QVERIFY(model->canTestCapture());

        capture.setState(CaptureManager::CaptureState::selecting);
        QCOMPARE(changed.size(), 1);
        QVERIFY(!model->canTestCapture());
        QVERIFY(model->isCaptureBusy());

        capture.setState(CaptureManager::CaptureState::idle);
        QVERIFY(model->canTestCapture());
        QVERIFY(!model->isCaptureBusy());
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
        PostCounter posted(QStringLiteral("openAITools"));
        auto model = makeModel();
        model->openAITools();
        QCOMPARE(posted.count, 1);
        QCOMPARE(m_defaults->contains(QStringLiteral("openLibraryOnLaunch")), false);
    }
};

QTEST_MAIN(TestSettingsViewModel)
#include "tst_settingsviewmodel.moc"
