// The global capture shortcut of a Wayland session, bound through the desktop portal's global
// shortcuts (a fake portal on a private bus), and the sentence shown where none can be bound.
#include "CaptureSaveFixture.h"
#include "HotkeyManager.h"
#include "NotificationCenter.h"
#include "PortalGlobalShortcuts.h"
#include "PortalTestBus.h"
#include "ShortcutPreset.h"
#include "WarningGuard.h"

#include <QDBusObjectPath>
#include <QTest>

using namespace CaptureTest;
using namespace PortalTest;
using Answer = FakeDesktopPortal::Answer;


namespace {

const QString portalInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

QVariantMap boundCapture()
{
    const PortalShortcut bound{QStringLiteral("capture"),
                               {{QStringLiteral("description"), QStringLiteral("Capture a screenshot")},
                                {QStringLiteral("trigger_description"), QStringLiteral("Super+Shift+T")}}};
    return {{QStringLiteral("shortcuts"), QVariant::fromValue(QList<PortalShortcut>{bound})}};
}

} // namespace

class TestGlobalShortcutPortal : public QObject
{
    Q_OBJECT

private:
    PrivateSessionBus m_bus;

private Q_SLOTS:
    void initTestCase()
    {
        if (!PrivateSessionBus::daemonInstalled())
            QSKIP("dbus-daemon is not installed");
        QVERIFY(m_bus.start());
        PortalShortcut::registerType();
        // The session bus of this process is the private one (read when first used).
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toUtf8());
    }

    void cleanup() { qunsetenv("XDG_SESSION_TYPE"); }

    void sessionTypeChoosesTheWay_data()
    {
        QTest::addColumn<QString>("session");
        QTest::addColumn<QStringList>("portalCalls");
        QTest::addColumn<bool>("ready");
        QTest::newRow("Wayland: the portal")
            << "wayland" << QStringList({"GlobalShortcuts.CreateSession", "GlobalShortcuts.BindShortcuts"}) << true;
        // The offscreen platform has no X connection to grab keys on.
        QTest::newRow("X11: a key grab") << "x11" << QStringList() << false;
    }
    // A manager left to choose binds through the session bus's portal in a Wayland session
    // and never asks the portal in an X11 one.
    void sessionTypeChoosesTheWay()
    {
        QFETCH(QString, session);
        QFETCH(QStringList, portalCalls);
        QFETCH(bool, ready);
        qputenv("XDG_SESSION_TYPE", session.toUtf8());
        Bus bus(m_bus.address());
        bus.portal().script(QStringLiteral("CreateSession"), Answer::success());
        bus.portal().script(QStringLiteral("BindShortcuts"), Answer::success(boundCapture()));
        HotkeyManager manager(nullptr);

        manager.updateRegistrationStatus(manager.registerHotKey(ShortcutPreset::cmdShiftT));

        QTRY_COMPARE(manager.isGlobalShortcutReady(), ready);
        QVERIFY(roundTrip(QDBusConnection::sessionBus(), bus.side));
        QCOMPARE(bus.portal().callNames(), portalCalls);
        QCOMPARE(manager.registrationError(),
                 ready ? std::nullopt : std::optional<int>(HotkeyManager::unavailableStatus));
        manager.unregister();
    }

    void init() { failOnUnexpectedWarnings(); }

    // The preset is offered as the preferred trigger; the shortcut is ready once the desktop
    // bound it, and a press starts a capture tagged like the key grab's.
    void bindsThePresetAndCapturesOnAPress()
    {
        Bus bus(m_bus.address());
        bus.portal().script(QStringLiteral("CreateSession"), Answer::success());
        bus.portal().script(QStringLiteral("BindShortcuts"), Answer::success(boundCapture()));
        SaveFixture f;
        // The capture is closed as soon as it starts: only its start is looked at here.
        QObject guard;
        CaptureManager *capture = f.capture.get();
        connect(capture, &CaptureManager::stateChanged, &guard, [capture] {
            if (capture->state() == CaptureManager::CaptureState::selecting)
                capture->closeFlow();
        });
        HotkeyManager manager(capture);
        manager.setPortalShortcuts(std::make_unique<PortalGlobalShortcuts>(bus.desktop()));
        int posts = 0;
        QObject observer;
        NotificationCenter::defaultCenter()->observe(QLatin1String(HotkeyManager::readinessChangedNotification),
                                                     &observer, [&](const QVariant &) { ++posts; });

        manager.updateRegistrationStatus(manager.registerHotKey(ShortcutPreset::cmdOptionS));
        QVERIFY(!manager.isGlobalShortcutReady()); // until the desktop answers
        QCOMPARE(manager.registrationError(), std::nullopt);
        QTRY_VERIFY(manager.isGlobalShortcutReady());
        QCOMPARE(manager.registrationError(), std::nullopt);
        QCOMPARE(manager.unavailableText(), QString());
        QCOMPARE(posts, 2);
        QCOMPARE(bus.portal().callNames(),
                 QStringList({"GlobalShortcuts.CreateSession", "GlobalShortcuts.BindShortcuts"}));
        const auto asked =
            qdbus_cast<QList<PortalShortcut>>(bus.portal().calls().last().arguments.value(1).value<QDBusArgument>());
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().id, QStringLiteral("capture"));
        QCOMPARE(asked.first().properties.value("preferred_trigger").toString(), QStringLiteral("LOGO+ALT+s"));
        QCOMPARE(asked.first().properties.value("description").toString(), QStringLiteral("Capture a screenshot"));

        bus.portal().emitSignal(QStringLiteral("/org/freedesktop/portal/desktop"), portalInterface,
                                QStringLiteral("Activated"),
                                {QVariant::fromValue(QDBusObjectPath(bus.portal().lastSession())),
                                 QStringLiteral("capture"), qulonglong(7), QVariantMap()});
        QTRY_COMPARE(f.analytics->captures().size(), 1);
        QCOMPARE(f.analytics->captures().first().event, QStringLiteral("capture_started"));
        QCOMPARE(f.analytics->captures().first().properties.value("surface"), QVariant("hotkey"));

        // The same preset again keeps the binding; unregistering closes the session.
        QCOMPARE(manager.registerHotKey(ShortcutPreset::cmdOptionS), 0);
        QCOMPARE(bus.portal().calls().size(), 2);
        manager.unregister();
        QVERIFY(!manager.isGlobalShortcutReady());
        QTRY_COMPARE(bus.portal().callNames().last(), QStringLiteral("Session.Close"));
        QCOMPARE(bus.portal().calls().last().path, bus.portal().lastSession());
    }

    // KDE Plasma takes the shortcut without keys; the user assigns them later in its settings.
    // The session stays open, the user reads where to assign them, and the shortcut is ready as
    // soon as the desktop says it has keys.
    void keysAssignedLaterInTheDesktopsSettings()
    {
        Bus bus(m_bus.address());
        bus.portal().script(QStringLiteral("CreateSession"), Answer::success());
        bus.portal().script(QStringLiteral("BindShortcuts"),
                            Answer::success({{QStringLiteral("shortcuts"), QVariant::fromValue(QList<PortalShortcut>{})}}));
        SaveFixture f;
        QObject guard;
        CaptureManager *capture = f.capture.get();
        connect(capture, &CaptureManager::stateChanged, &guard, [capture] {
            if (capture->state() == CaptureManager::CaptureState::selecting)
                capture->closeFlow();
        });
        HotkeyManager manager(capture);
        manager.setPortalShortcuts(std::make_unique<PortalGlobalShortcuts>(bus.desktop()));

        manager.updateRegistrationStatus(manager.registerHotKey(ShortcutPreset::cmdShiftT));

        QTRY_COMPARE(manager.registrationError(), std::optional<int>(HotkeyManager::keysNeededStatus));
        QVERIFY(!manager.isGlobalShortcutReady());
        QCOMPARE(manager.unavailableText(),
                 QStringLiteral("Your desktop added Vorla’s shortcut “Capture a screenshot” without keys. Give it keys "
                                "(such as Super+Shift+T) in your desktop’s shortcut settings (on KDE Plasma: System "
                                "Settings › Shortcuts); Vorla uses them as soon as you do."));
        QVERIFY(roundTrip(bus.app, bus.side));
        QCOMPARE(bus.portal().callNames(),
                 QStringList({"GlobalShortcuts.CreateSession", "GlobalShortcuts.BindShortcuts"}));

        const QString root = QStringLiteral("/org/freedesktop/portal/desktop");
        const PortalShortcut assigned{QStringLiteral("capture"),
                                      {{QStringLiteral("trigger_description"), QStringLiteral("Meta+Shift+T")}}};
        bus.portal().emitSignal(root, portalInterface, QStringLiteral("ShortcutsChanged"),
                                {QVariant::fromValue(QDBusObjectPath(bus.portal().lastSession())),
                                 QVariant::fromValue(QList<PortalShortcut>{assigned})});
        QTRY_VERIFY(manager.isGlobalShortcutReady());
        QCOMPARE(manager.registrationError(), std::nullopt);
        QCOMPARE(manager.unavailableText(), QString());

        bus.portal().emitSignal(root, portalInterface, QStringLiteral("Activated"),
                                {QVariant::fromValue(QDBusObjectPath(bus.portal().lastSession())),
                                 QStringLiteral("capture"), qulonglong(9), QVariantMap()});
        QTRY_COMPARE(f.analytics->captures().size(), 1);
        QCOMPARE(f.analytics->captures().first().properties.value("surface"), QVariant("hotkey"));
        manager.unregister();
        QTRY_COMPARE(bus.portal().callNames().last(), QStringLiteral("Session.Close"));
    }

    void unboundShortcutIsUnavailable_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<Answer>("answer");
        QTest::newRow("no global shortcuts")
            << "CreateSession" << Answer::refusal("org.freedesktop.DBus.Error.UnknownMethod");
        QTest::newRow("declined") << "BindShortcuts" << Answer::cancelled();
        QTest::newRow("failed") << "BindShortcuts" << Answer::failed();
    }
    void unboundShortcutIsUnavailable()
    {
        QFETCH(QString, step);
        QFETCH(Answer, answer);
        Bus bus(m_bus.address());
        bus.portal().script(QStringLiteral("CreateSession"), Answer::success());
        bus.portal().script(QStringLiteral("BindShortcuts"), Answer::success(boundCapture()));
        bus.portal().script(step, answer);
        HotkeyManager manager(nullptr);
        manager.setPortalShortcuts(std::make_unique<PortalGlobalShortcuts>(bus.desktop()));

        manager.updateRegistrationStatus(manager.registerHotKey(ShortcutPreset::cmdShiftC));

        QTRY_COMPARE(manager.registrationError(), std::optional<int>(HotkeyManager::unavailableStatus));
        QVERIFY(!manager.isGlobalShortcutReady());
        QCOMPARE(manager.unavailableText(),
                 QStringLiteral("This desktop doesn’t let apps take a shortcut for the whole desktop. In your "
                                "desktop’s keyboard settings, add a custom shortcut (such as Super+Shift+C) that "
                                "runs: vorla --capture"));
    }

    // A binding replaced before the desktop answers changes nothing when its answer comes.
    void lateAnswerOfAReplacedBindingIsIgnored()
    {
        Bus bus(m_bus.address());
        bus.portal().script(QStringLiteral("CreateSession"), Answer::success());
        bus.portal().script(QStringLiteral("BindShortcuts"), Answer::never());
        HotkeyManager manager(nullptr);
        manager.setPortalShortcuts(std::make_unique<PortalGlobalShortcuts>(bus.desktop()));
        manager.updateRegistrationStatus(manager.registerHotKey(ShortcutPreset::cmdShiftT));
        QTRY_COMPARE(bus.portal().calls().size(), 2);

        manager.unregister();
        bus.portal().respond(bus.portal().calls().last(), 0, boundCapture());
        QTRY_COMPARE(bus.portal().callNames().count(QStringLiteral("Session.Close")), 2);
        QVERIFY(!manager.isGlobalShortcutReady());
        QCOMPARE(manager.registrationError(), std::nullopt);
    }

    // Without any way to bind keys (the offscreen platform, like Wayland without the portal's
    // shortcuts) the sentence names the preset.
    void withoutAnyWayTheSentenceNamesThePreset()
    {
        HotkeyManager manager(nullptr);
        manager.updateRegistrationStatus(manager.registerHotKey(ShortcutPreset::cmdCtrlT));
        QCOMPARE(manager.registrationError(), std::optional<int>(HotkeyManager::unavailableStatus));
        QCOMPARE(manager.unavailableText(),
                 QStringLiteral("This desktop doesn’t let apps take a shortcut for the whole desktop. In your "
                                "desktop’s keyboard settings, add a custom shortcut (such as Super+Ctrl+T) that "
                                "runs: vorla --capture"));
        manager.unregister();
        QCOMPARE(manager.unavailableText(), QString());
    }
};

QTEST_MAIN(TestGlobalShortcutPortal)
#include "tst_globalshortcutportal.moc"
