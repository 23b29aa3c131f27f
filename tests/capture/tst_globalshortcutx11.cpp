// The global capture shortcut against a real X server (a virtual one started for the test),
// with a second connection of the test process as the other application that wants the keys.
#include "CaptureWindowsFixture.h"
#include "HotkeyManager.h"
#include "ShortcutPreset.h"
#include "X11KeyGrabber.h"
#include "XvfbServer.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>

using namespace CaptureTest;

namespace {

QString xDisplay;
QString noServer; // why the test has no X server

// Another X client: its own connection to the same display.
struct OtherClient
{
    OtherClient()
        : connection(xcb_connect(qPrintable(xDisplay), nullptr))
        , grabber(connection)
    {
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    }
    ~OtherClient()
    {
        grabber.ungrab();
        xcb_disconnect(connection);
    }

    // 0, or the X error of the refused grab of exactly this key and modifier state.
    int grabState(quint8 keyCode, quint16 state)
    {
        xcb_generic_error_t *error = xcb_request_check(
            connection, xcb_grab_key_checked(connection, 0, root, state, keyCode, XCB_GRAB_MODE_ASYNC,
                                             XCB_GRAB_MODE_ASYNC));
        const int code = error ? error->error_code : 0;
        std::free(error);
        return code;
    }

    xcb_connection_t *connection;
    X11KeyGrabber grabber;
    xcb_window_t root = 0;
};

QKeyCombination keysOf(ShortcutPreset preset)
{
    return ShortcutPresets::keyCombination(preset);
}

} // namespace

class TestGlobalShortcutX11 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!noServer.isEmpty())
            QSKIP(qPrintable(QStringLiteral("No X server to grab keys on (%1)").arg(noServer)));
    }

    void registersAFreeCombination()
    {
        HotkeyManager manager(nullptr);
        QSignalSpy readiness(&manager, &HotkeyManager::registrationChanged);
        const int status = manager.registerHotKey(ShortcutPreset::cmdShiftT);
        manager.updateRegistrationStatus(status);
        QCOMPARE(status, 0);
        QVERIFY(manager.isGlobalShortcutReady());
        QCOMPARE(manager.registrationError(), std::nullopt);
        QCOMPARE(readiness.size(), 1);

        // We hold it, Caps Lock and Num Lock variants included.
        OtherClient other;
        QCOMPARE(other.grabber.grab(keysOf(ShortcutPreset::cmdShiftT)), X11KeyGrabber::badAccess);
        manager.unregister();
        QCOMPARE(other.grabber.grab(keysOf(ShortcutPreset::cmdShiftT)), 0);
    }

    void aCombinationAnotherClientHoldsIsReportedTaken()
    {
        OtherClient other;
        QCOMPARE(other.grabber.grab(keysOf(ShortcutPreset::cmdShiftT)), 0);
        HotkeyManager manager(nullptr);
        manager.updateRegistrationStatus(manager.registerHotKey(ShortcutPreset::cmdShiftT));
        QVERIFY(!manager.isGlobalShortcutReady());
        QVERIFY(!manager.hasHotKey());
        QCOMPARE(manager.registrationError(), std::optional<int>(X11KeyGrabber::badAccess));

        // Once the other client lets go, a retry registers from scratch.
        other.grabber.ungrab();
        manager.unregister();
        manager.updateRegistrationStatus(manager.registerHotKey(ShortcutPreset::cmdShiftT));
        QVERIFY(manager.isGlobalShortcutReady());
        QCOMPARE(manager.registrationError(), std::nullopt);
    }

    // Another client holds only the Num Lock variant: our grab fails and keeps none of the
    // variants it did get.
    void aRefusedVariantLeavesNothingGrabbed()
    {
        const std::unique_ptr<X11KeyGrabber> probe = X11KeyGrabber::forApplication();
        QVERIFY(probe);
        QCOMPARE(probe->grab(keysOf(ShortcutPreset::cmdOptionS)), 0);
        const quint8 keyCode = probe->keyCode();
        const QList<quint16> states = probe->grabbedStates();
        probe->ungrab();
        QCOMPARE(states.size(), 4); // plain, Caps Lock, Num Lock, both
        QCOMPARE(states.at(1), quint16(states.at(0) | XCB_MOD_MASK_LOCK));

        OtherClient other;
        QCOMPARE(other.grabState(keyCode, states.at(2)), 0);
        HotkeyManager manager(nullptr);
        QCOMPARE(manager.registerHotKey(ShortcutPreset::cmdOptionS), X11KeyGrabber::badAccess);
        xcb_ungrab_key(other.connection, keyCode, other.root, states.at(2));
        QCOMPARE(other.grabber.grab(keysOf(ShortcutPreset::cmdOptionS)), 0);
    }

    void changingThePresetReleasesTheOldKeys()
    {
        HotkeyManager manager(nullptr);
        QCOMPARE(manager.registerHotKey(ShortcutPreset::cmdShiftT), 0);
        QCOMPARE(manager.registerHotKey(ShortcutPreset::cmdOptionS), 0);
        OtherClient other;
        QCOMPARE(other.grabber.grab(keysOf(ShortcutPreset::cmdOptionS)), X11KeyGrabber::badAccess);
        QCOMPARE(other.grabber.grab(keysOf(ShortcutPreset::cmdShiftT)), 0);
    }

    // A press of the grabbed keys, as the X server delivers it to the root window, starts a
    // capture after the event; other keys and modifiers pass on.
    void aPressStartsACapture()
    {
        WindowsFixture f;
        f.freezeScreens(pattern(QSize(1024, 768)));
        const std::unique_ptr<X11KeyGrabber> probe = X11KeyGrabber::forApplication();
        QCOMPARE(probe->grab(keysOf(ShortcutPreset::cmdShiftT)), 0);
        const quint8 keyCode = probe->keyCode();
        const QList<quint16> states = probe->grabbedStates();
        probe->ungrab();
        HotkeyManager manager(f.capture.get());
        QCOMPARE(manager.registerHotKey(ShortcutPreset::cmdShiftT), 0);

        OtherClient other;
        auto press = [&](quint8 code, quint16 state) {
            xcb_key_press_event_t event{};
            event.response_type = XCB_KEY_PRESS;
            event.detail = code;
            event.root = other.root;
            event.event = other.root;
            event.state = state;
            qintptr result = 0;
            return QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", &event, &result);
        };
        QVERIFY(!press(keyCode, states.at(0) & ~XCB_MOD_MASK_SHIFT));
        QVERIFY(!press(quint8(keyCode + 1), states.at(0)));
        QCOMPARE(f.capture->state(), CaptureManager::CaptureState::idle);
        QVERIFY(press(keyCode, states.at(3)));
        QCOMPARE(f.capture->state(), CaptureManager::CaptureState::idle); // not inside the event
        QTRY_COMPARE(f.capture->state(), CaptureManager::CaptureState::selecting);
        QCOMPARE(f.lastProperties(QStringLiteral("capture_started")).value("surface"), QVariant("hotkey"));
        f.capture->closeFlow();

        manager.unregister();
        QVERIFY(!press(keyCode, states.at(0)));
    }
};

int main(int argc, char *argv[])
{
    XvfbServer xvfb({QSize(1024, 768)});
    if (xvfb.start()) {
        xvfb.useForApplication();
        xDisplay = xvfb.display();
    } else {
        noServer = xvfb.failure();
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    TestGlobalShortcutX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_globalshortcutx11.moc"
