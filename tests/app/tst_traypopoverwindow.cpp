// The tray popover's window hands the popover what the recorder and the AI tools' status say:
// a real recorder (fake capture, manual clock) in each phase and the status service in each
// state, read where the user sees them (the Recording tile, the AI tools badge).
#include "AccountFixture.h"
#include "CaptureManager.h"
#include "MCPStatusService.h"
#include "MenuBarRequests.h"
#include "NotificationCenter.h"
#include "QmlTestHelper.h"
#include "RecorderFixture.h"
#include "UserDefaults.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

// The item of that name under `item`, by the items' tree.
QQuickItem *itemNamed(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = itemNamed(child, name))
            return found;
    }
    return nullptr;
}

// A ready account, the capture manager, a recorder and a status service that asks nobody,
// with the popover's window loaded over them.
struct TrayWindow
{
    TrayWindow()
        : account(true)
        , capture(account.clock, *UserDefaults::standard(), *NotificationCenter::defaultCenter())
        , mcp(statusEnvironment(account.clock))
    {
        capture.setAuthManager(account.startReady());
        mcp.setLastRefresh(account.clock.now()); // showing the window asks for nothing
    }

    static MCPStatusService::Environment statusEnvironment(Clock &clock)
    {
        MCPStatusService::Environment environment;
        environment.backend = [] { return nullptr; };
        environment.currentUserId = [] { return QString(); };
        environment.defaults = [] { return UserDefaults::standard(); };
        environment.clock = &clock;
        return environment;
    }

    bool load()
    {
        window = qobject_cast<QQuickWindow *>(
            qml.loadModuleType("Vorla.App", "MenuBarPopoverWindow",
                               {{"captureManager", QVariant::fromValue(&capture)},
                                {"authManager", QVariant::fromValue(capture.authManager())},
                                {"mcpStatus", QVariant::fromValue(&mcp)},
                                {"recorder", QVariant::fromValue(static_cast<QObject *>(recorder.recorder.get()))},
                                {"requests", QVariant::fromValue(&requests)}}));
        return window && qml.warnings().isEmpty();
    }

    QQuickItem *item(const char *name) const { return itemNamed(window->contentItem(), QLatin1String(name)); }

    // The recorder brought to `phase` the way the user gets there.
    bool bringRecorderTo(RecorderPhase::Kind phase)
    {
        ScreenRecorder &r = *recorder.recorder;
        if (phase == RecorderPhase::Kind::Idle)
            return r.phaseKind() == phase;
        r.open(QStringLiteral("menu_bar"));
        if (phase != RecorderPhase::Kind::Choosing)
            r.chooseDisplay();
        if (phase == RecorderPhase::Kind::Recording || phase == RecorderPhase::Kind::Saving) {
            recorder.clock.advance(3000);
            recorder.capture()->reportStarted();
        }
        if (phase == RecorderPhase::Kind::Saving)
            r.stop();
        return r.phaseKind() == phase;
    }

    AccountTest::AccountFixture account;
    CaptureManager capture;
    MCPStatusService mcp;
    MenuBarRequests requests;
    RecorderTest::Fixture recorder;
    QmlTestHelper qml;
    QQuickWindow *window = nullptr;
};

} // namespace

class TestTrayPopoverWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // "Stop" only while the recorder records; the tile stops it then, and otherwise opens the
    // recorder (which, busy, only comes forward).
    void recordingTileFollowsTheRecorder_data()
    {
        QTest::addColumn<RecorderPhase::Kind>("phase");
        QTest::addColumn<QString>("title");
        QTest::addColumn<RecorderPhase::Kind>("afterClick");
        QTest::addColumn<int>("stops");
        QTest::newRow("idle") << RecorderPhase::Kind::Idle << "Recording" << RecorderPhase::Kind::Choosing << 0;
        QTest::newRow("choosing") << RecorderPhase::Kind::Choosing << "Recording" << RecorderPhase::Kind::Choosing
                                  << 0;
        QTest::newRow("countdown") << RecorderPhase::Kind::Countdown << "Recording"
                                   << RecorderPhase::Kind::Countdown << 0;
        QTest::newRow("recording") << RecorderPhase::Kind::Recording << "Stop" << RecorderPhase::Kind::Saving << 1;
        QTest::newRow("saving") << RecorderPhase::Kind::Saving << "Recording" << RecorderPhase::Kind::Saving << 1;
    }
    void recordingTileFollowsTheRecorder()
    {
        QFETCH(RecorderPhase::Kind, phase);
        QFETCH(QString, title);
        QFETCH(RecorderPhase::Kind, afterClick);
        QFETCH(int, stops);
        TrayWindow tray;
        QVERIFY(tray.bringRecorderTo(phase));
        QVERIFY2(tray.load(), qPrintable(tray.qml.warnings().join('\n')));
        QQuickItem *tile = tray.item("recordingTile");
        QVERIFY(tile);
        QCOMPARE(tile->property("title").toString(), title);

        tray.window->setVisible(true);
        QMetaObject::invokeMethod(tile, "clicked");
        QVERIFY(!tray.window->isVisible()); // the popover goes first
        QCOMPARE(tray.recorder.recorder->phaseKind(), afterClick);
        QCOMPARE(tray.recorder.capture() ? tray.recorder.capture()->stops : 0, stops);
        tray.recorder.recorder->cancel();
        QVERIFY2(tray.qml.warnings().isEmpty(), qPrintable(tray.qml.warnings().join('\n')));
    }

    // The AI tools row's badge: none while the connection is unknown.
    void connectionBadgeFollowsTheStatus_data()
    {
        QTest::addColumn<MCPStatusService::StatusKind>("status");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("text");
        QTest::newRow("unknown") << MCPStatusService::StatusKind::Unknown << false << "";
        QTest::newRow("connected") << MCPStatusService::StatusKind::Connected << true << "Connected";
        QTest::newRow("not connected") << MCPStatusService::StatusKind::NotConnected << true << "Connect";
    }
    void connectionBadgeFollowsTheStatus()
    {
        QFETCH(MCPStatusService::StatusKind, status);
        QFETCH(bool, shown);
        QFETCH(QString, text);
        TrayWindow tray;
        QVERIFY2(tray.load(), qPrintable(tray.qml.warnings().join('\n')));
        QQuickItem *badge = tray.item("connectionBadge");
        QVERIFY(badge);
        QVERIFY(!badge->isVisible()); // unknown until the service has said
        tray.mcp.setStatus(status == MCPStatusService::StatusKind::Connected
                               ? MCPStatusService::Status::connected({QStringLiteral("Cursor")}, std::nullopt)
                           : status == MCPStatusService::StatusKind::NotConnected
                               ? MCPStatusService::Status::notConnected()
                               : MCPStatusService::Status::unknown());
        QCOMPARE(badge->isVisible(), shown);
        if (shown)
            QCOMPARE(badge->property("text").toString(), text);
    }
};

QTEST_MAIN(TestTrayPopoverWindow)
#include "tst_traypopoverwindow.moc"
