// The tray popover drawn offscreen, signed in and out, with its badge, its recording tile and
// the screenshot tooltip; and what each of its controls asks for, by pointer and by keyboard.
#include "AccountFixture.h"
#include "CaptureManager.h"
#include "ImageFileChooser.h"
#include "MenuBarRequests.h"
#include "NotificationCenter.h"
#include "PageSnapshot.h"
#include "ShortcutPreset.h"
#include "UserDefaults.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <utility>

namespace {

const QString module = QStringLiteral("Vorla.Capture");
const QString popoverType = QStringLiteral("MenuBarPopover");
const QSize popoverSize(340, 280);

void click(QQuickWindow *window, QQuickItem *item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
}

// The popover's requests in the order they came, by what they ask for.
struct RequestLog
{
    explicit RequestLog(MenuBarRequests &requests)
    {
        const std::pair<void (MenuBarRequests::*)(), QString> kinds[] = {
            {&MenuBarRequests::mainWindowRequested, QStringLiteral("main window")},
            {&MenuBarRequests::discoverRequested, QStringLiteral("discover")},
            {&MenuBarRequests::aiToolsRequested, QStringLiteral("ai tools")},
            {&MenuBarRequests::settingsRequested, QStringLiteral("settings")},
            {&MenuBarRequests::signInRequested, QStringLiteral("sign in")},
            {&MenuBarRequests::quitRequested, QStringLiteral("quit")},
        };
        for (const auto &[request, name] : kinds)
            QObject::connect(&requests, request, &context, [this, name] { asked.append(name); });
    }

    QObject context;
    QStringList asked;
};

// A ready account and a capture manager that knows it.
struct PopoverFixture
{
    PopoverFixture()
        : account(true)
        , capture(account.clock, *UserDefaults::standard(), *NotificationCenter::defaultCenter())
    {
        auth = account.startReady();
        capture.setAuthManager(auth);
    }

    QVariantMap properties(const QVariantMap &extra = {}) const
    {
        QVariantMap all{{"captureManager", QVariant::fromValue(const_cast<CaptureManager *>(&capture))},
                        {"authManager", QVariant::fromValue(auth)},
                        {"requests", QVariant::fromValue(const_cast<MenuBarRequests *>(&requests))}};
        all.insert(extra);
        return all;
    }

    AccountTest::AccountFixture account;
    CaptureManager capture;
    AuthManager *auth = nullptr;
    MenuBarRequests requests;
};

} // namespace

class TestCaptureGallery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { UserDefaults::standard()->remove(QLatin1String(ShortcutPresets::defaultsKey)); }

    void signedInStates_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("connectionKnown");
        QTest::addColumn<bool>("isConnected");
        QTest::addColumn<bool>("isRecording");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("secondTile");
        QTest::newRow("connected") << "signed-in-connected" << true << true << false << "Connected" << "Recording";
        QTest::newRow("not connected") << "signed-in-not-connected" << true << false << false << "Connect"
                                       << "Recording";
        QTest::newRow("unknown") << "signed-in-unknown" << false << false << false << "" << "Recording";
        QTest::newRow("recording") << "recording" << true << true << true << "Connected" << "Stop";
    }

    void signedInStates()
    {
        QFETCH(QString, state);
        QFETCH(bool, connectionKnown);
        QFETCH(bool, isConnected);
        QFETCH(bool, isRecording);
        QFETCH(QString, badge);
        QFETCH(QString, secondTile);
        PopoverFixture f;
        QVERIFY(f.auth);
        PageSnapshot snapshot(QStringLiteral("capture"));
        QVERIFY2(snapshot.load(module, popoverType,
                               f.properties({{"connectionKnown", connectionKnown},
                                             {"isConnected", isConnected},
                                             {"isRecording", isRecording}}), popoverSize),
                 qPrintable(snapshot.failure()));
        QVERIFY(snapshot.item("signedInContent")->isVisible());
        QVERIFY(!snapshot.item("signedOutContent")->isVisible());
        QQuickItem *badgeText = snapshot.item("connectionBadge");
        QCOMPARE(badgeText->isVisible(), !badge.isEmpty());
        if (!badge.isEmpty())
            QCOMPARE(badgeText->property("text").toString(), badge);
        QCOMPARE(snapshot.item("recordingTile")->property("title").toString(), secondTile);
        QCOMPARE(snapshot.root()->property("implicitWidth").toInt(), 340);
        QVERIFY2(snapshot.write(popoverType, state), qPrintable(snapshot.failure()));
    }

    void signedOutWhileTheAccountIsNotReady()
    {
        AccountTest::AccountFixture account(false);
        AuthManager *auth = account.start(); // awaiting its first session
        CaptureManager capture(account.clock, *UserDefaults::standard(), *NotificationCenter::defaultCenter());
        MenuBarRequests requests;
        RequestLog log(requests);
        PageSnapshot snapshot(QStringLiteral("capture"));
        QVERIFY2(snapshot.load(module, popoverType,
                               {{"captureManager", QVariant::fromValue(&capture)},
                                {"authManager", QVariant::fromValue(auth)},
                                {"requests", QVariant::fromValue(&requests)}},
                               QSize(340, 160)),
                 qPrintable(snapshot.failure()));
        QVERIFY(snapshot.item("signedOutContent")->isVisible());
        QVERIFY(!snapshot.item("signedInContent")->isVisible());
        QVERIFY2(snapshot.write(popoverType, "signed-out"), qPrintable(snapshot.failure()));

        QSignalSpy closed(snapshot.root(), SIGNAL(closeRequested()));
        click(snapshot.window(), snapshot.item("signInButton"));
        click(snapshot.window(), snapshot.item("signedOutQuitButton"));
        QCOMPARE(log.asked, (QStringList{"sign in", "quit"}));
        QCOMPARE(closed.size(), 0); // the popover stays
    }

    // Escape closes the popover, wherever the keyboard is inside it.
    void escapeClosesThePopover_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::newRow("the popover") << QString();
        QTest::newRow("a tile") << "screenshotTile";
    }

    void escapeClosesThePopover()
    {
        QFETCH(QString, focused);
        PopoverFixture f;
        PageSnapshot snapshot(QStringLiteral("capture"));
        QVERIFY2(snapshot.load(module, popoverType, f.properties(), popoverSize), qPrintable(snapshot.failure()));
        QQuickItem *target = focused.isEmpty() ? qobject_cast<QQuickItem *>(snapshot.root()) : snapshot.item(focused);
        target->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(target->hasActiveFocus());
        QSignalSpy closed(snapshot.root(), SIGNAL(closeRequested()));
        QTest::keyClick(snapshot.window(), Qt::Key_Escape);
        QCOMPARE(closed.size(), 1);
    }

    void screenshotTooltipShowsTheChosenKeys_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("none stored") << "" << "New screenshot  Super+Shift+T";
        QTest::newRow("cmdOptionS") << "cmdOptionS" << "New screenshot  Super+Alt+S";
    }

    void screenshotTooltipShowsTheChosenKeys()
    {
        QFETCH(QString, preset);
        QFETCH(QString, tooltip);
        if (!preset.isEmpty())
            ShortcutPresets::save(*ShortcutPresets::fromRawValue(preset));
        PopoverFixture f;
        PageSnapshot snapshot(QStringLiteral("capture"));
        QVERIFY2(snapshot.load(module, popoverType, f.properties(), popoverSize), qPrintable(snapshot.failure()));
        QQuickItem *tile = snapshot.item("screenshotTile");
        QCOMPARE(tile->property("tooltip").toString(), tooltip);
        if (preset.isEmpty()) {
            tile->forceActiveFocus(Qt::TabFocusReason);
            QVERIFY2(snapshot.write(popoverType, "screenshot-focused"), qPrintable(snapshot.failure()));
        }
    }

    void controlsAskForTheirActions()
    {
        PopoverFixture f;
        PageSnapshot snapshot(QStringLiteral("capture"));
        QVERIFY2(snapshot.load(module, popoverType, f.properties(), popoverSize),
                 qPrintable(snapshot.failure()));
        QObject *popover = snapshot.root();
        RequestLog log(f.requests);
        QSignalSpy closed(popover, SIGNAL(closeRequested()));
        QSignalSpy recording(popover, SIGNAL(recordingRequested()));
        QSignalSpy stop(popover, SIGNAL(stopRecordingRequested()));

        // The tile opens the recorder unless it records (also while it counts down), then stops it.
        click(snapshot.window(), snapshot.item("recordingTile"));
        QCOMPARE(closed.size(), 1);
        QCOMPARE(recording.size(), 1);
        popover->setProperty("isRecording", true);
        click(snapshot.window(), snapshot.item("recordingTile"));
        QCOMPARE(stop.size(), 1);
        QCOMPARE(recording.size(), 1);

        // The main window's pages close the popover; Quit leaves it to the application.
        closed.clear();
        for (const char *row : {"discoverRow", "aiToolsRow", "settingsRow", "openButton", "quitButton"})
            click(snapshot.window(), snapshot.item(QLatin1String(row)));
        QCOMPARE(log.asked, (QStringList{"discover", "ai tools", "settings", "main window", "quit"}));
        QCOMPARE(closed.size(), 4);

        // Upload leaves the popover open and asks for a file.
        closed.clear();
        click(snapshot.window(), snapshot.item("uploadTile"));
        QTRY_VERIFY(f.capture.imageChooser()->isChoosing());
        QCOMPARE(closed.size(), 0);
        f.capture.imageChooser()->reject();
    }

    void everyControlIsReachableWithTabAndReturn()
    {
        PopoverFixture f;
        PageSnapshot snapshot(QStringLiteral("capture"));
        QVERIFY2(snapshot.load(module, popoverType, f.properties(), popoverSize), qPrintable(snapshot.failure()));
        QQuickWindow *window = snapshot.window();
        snapshot.item("openButton")->forceActiveFocus(Qt::TabFocusReason);
        QStringList order{window->activeFocusItem()->objectName()};
        for (int i = 0; i < 7; ++i) {
            QTest::keyClick(window, Qt::Key_Tab);
            order.append(window->activeFocusItem()->objectName());
        }
        QCOMPARE(order, (QStringList{"openButton", "screenshotTile", "recordingTile", "uploadTile", "discoverRow",
                                     "aiToolsRow", "settingsRow", "quitButton"}));

        RequestLog log(f.requests);
        QTest::keyClick(window, Qt::Key_Return); // on Quit
        snapshot.item("settingsRow")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window, Qt::Key_Return);
        QCOMPARE(log.asked, (QStringList{"quit", "settings"}));
    }
};

QTEST_MAIN(TestCaptureGallery)
#include "tst_capture_gallery.moc"
