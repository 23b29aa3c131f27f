// Region capture in a Wayland session: the screens are frozen from the desktop portal's
// screenshot (a fake portal on a private bus), and its refusals reach the user.
#include "PendingWork.h"
#include "CaptureWindowsFixture.h"
#include "PortalDisplayFreezer.h"
#include "PortalTestBus.h"
#include "WarningGuard.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace CaptureTest;
using namespace PortalTest;
using Answer = FakeDesktopPortal::Answer;
using State = CaptureManager::CaptureState;


namespace {

// A capture manager of a Wayland session whose screens come from the fake portal.
struct PortalFixture : WindowsFixture
{
    explicit PortalFixture(const QString &address)
        : bus(address)
    {
        presentInLibrary();
        capture->setCaptureAccess(CaptureAccess(QStringLiteral("wayland"), QStringLiteral("wayland"), true));
        capture->setDisplayFreezer(std::make_unique<PortalDisplayFreezer>(bus.desktop()));
    }

    // The portal's answer names `file` (in the fixture's folder).
    void answerWithFile(const QString &file)
    {
        bus.portal().script(QStringLiteral("Screenshot"),
                            Answer::success({{QStringLiteral("uri"), QUrl::fromLocalFile(dir.filePath(file)).toString()}}));
    }

    Bus bus;
    QTemporaryDir dir;
};

} // namespace

class TestCapturePortal : public QObject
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
    }

    void init() { failOnUnexpectedWarnings(offscreenPlatformNotes()); }

    void sessionChoosesTheSource_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("session");
        QTest::addColumn<bool>("portal");
        QTest::addColumn<bool>("preflight");
        QTest::addColumn<bool>("usesPortal");
        QTest::newRow("X11") << "xcb" << "x11" << true << true << false;
        QTest::newRow("Wayland") << "wayland" << "wayland" << true << true << true;
        QTest::newRow("XWayland") << "xcb" << "wayland" << true << true << true;
        QTest::newRow("Wayland, no portal") << "wayland" << "wayland" << false << false << false;
        QTest::newRow("X11, no portal") << "xcb" << "x11" << false << true << false;
    }
    void sessionChoosesTheSource()
    {
        QFETCH(QString, platform);
        QFETCH(QString, session);
        QFETCH(bool, portal);
        QFETCH(bool, preflight);
        QFETCH(bool, usesPortal);
        const CaptureAccess access(platform, session, portal);
        QCOMPARE(access.preflight(), preflight);
        QCOMPARE(access.usesDesktopPortal(), usesPortal);
        const std::unique_ptr<DisplayFreezer> freezer = DisplayFreezer::forSession(access);
        QCOMPARE(dynamic_cast<PortalDisplayFreezer *>(freezer.get()) != nullptr, usesPortal);
    }

    // The portal's picture is frozen under the overlay, its file removed, and the dragged
    // region cropped from it.
    void capturesFromThePortalsPicture()
    {
        PortalFixture f(m_bus.address());
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        QVERIFY(pattern(screen).save(f.dir.filePath(QStringLiteral("Screenshot.png"))));
        f.answerWithFile(QStringLiteral("Screenshot.png"));

        f.capture->startCapture(QStringLiteral("hotkey"));
        QCOMPARE(f.capture->state(), State::selecting);
        QTRY_COMPARE(f.overlays().size(), 1);
        QCOMPARE(f.bus.portal().callNames(), QStringList{"Screenshot.Screenshot"});
        QCOMPARE(f.bus.portal().calls().first().options().value("interactive"), QVariant(false));
        QVERIFY(!QFile::exists(f.dir.filePath(QStringLiteral("Screenshot.png"))));
        QWindow *panel = f.overlays().first();
        QTRY_VERIFY(panel->isVisible());

        drag(panel, QPoint(60, 40), QPoint(10, 10));

        QCOMPARE(f.capture->state(), State::choosing);
        const QImage shot = f.capture->screenshot();
        QCOMPARE(shot.size(), QSize(50, 30));
        QCOMPARE(shot.pixel(0, 0), qRgb(10, 10, 0x40));
        QCOMPARE(shot.pixel(49, 29), qRgb(59, 39, 0x40));
    }

    void refusalsReachTheUser_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("permissionDenied");
        QTest::addColumn<QString>("warning");
        const QString needs = QStringLiteral("Screen capture needs permission");
        const QString couldNot = QStringLiteral("Couldn’t capture your screen");
        const QString refused = QStringLiteral(
            "Your desktop didn’t let Vorla capture the screen. Allow it when the desktop asks, or allow screenshots "
            "for Vorla in your desktop’s privacy settings, then try Capture again. Vorla captures screenshots; it "
            "does not record audio. You can still upload an image.");
        QTest::newRow("cancelled") << Answer::cancelled() << needs << refused << true << "";
        QTest::newRow("failed") << Answer::failed() << needs << refused << true << "";
        QTest::newRow("not allowed") << Answer::refusal("org.freedesktop.portal.Error.NotAllowed") << needs
                                     << refused << true << "";
        QTest::newRow("no screenshot portal")
            << Answer::refusal("org.freedesktop.DBus.Error.UnknownInterface") << couldNot
            << "Screen capture isn’t available in a Wayland session on this computer. Use Upload Image… instead."
            << true << "";
        QTest::newRow("unreadable picture") << Answer::success({{QStringLiteral("uri"), QStringLiteral("file:///nonexistent/shot.png")}})
                                            << couldNot
                                            << "Try Capture again. You can also upload a screenshot from your computer."
                                            << false << "The portal's screenshot could not be read.";
    }
    void refusalsReachTheUser()
    {
        QFETCH(Answer, answer);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(bool, permissionDenied);
        QFETCH(QString, warning);
        PortalFixture f(m_bus.address());
        f.bus.portal().script(QStringLiteral("Screenshot"), answer);
        if (!warning.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));

        f.capture->startCapture(QStringLiteral("file_menu"));

        QTRY_VERIFY(f.alerts().isPresenting());
        QCOMPARE(f.alerts().title(), title);
        QCOMPARE(f.alerts().message(), message);
        QCOMPARE(f.alertButtons(), QStringList({"Upload an Image", "Cancel"}));
        QCOMPARE(f.capture->state(), State::idle);
        QVERIFY(f.capture->overlayWindows().isEmpty());
        QCOMPARE(f.lastProperties(QStringLiteral("capture_failed")).value("permission_denied").toBool(),
                 permissionDenied);
        f.alerts().answer(1);
    }

    // A capture closed while the portal is asked shows nothing when the picture arrives.
    void closedWhileAskingShowsNothing()
    {
        PortalFixture f(m_bus.address());
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        QVERIFY(pattern(screen).save(f.dir.filePath(QStringLiteral("Screenshot.png"))));
        f.bus.portal().script(QStringLiteral("Screenshot"), Answer::never());
        f.capture->startCapture(QStringLiteral("hotkey"));
        QTRY_COMPARE(f.bus.portal().calls().size(), 1);
        f.capture->closeFlow();
        QCOMPARE(f.capture->state(), State::idle);

        const QString uri = QUrl::fromLocalFile(f.dir.filePath(QStringLiteral("Screenshot.png"))).toString();
        f.bus.portal().respond(f.bus.portal().calls().first(), 0, {{QStringLiteral("uri"), uri}});
        // The picture is still read and removed, but no panel comes up.
        QTRY_VERIFY(!QFile::exists(f.dir.filePath(QStringLiteral("Screenshot.png"))));
        PendingWork::finish();
        QVERIFY(f.capture->overlayWindows().isEmpty());
        QCOMPARE(f.capture->state(), State::idle);
    }

    // Screens side by side in one picture of the desktop, at twice their size.
    void splitsTheDesktopAlongTheScreens()
    {
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        const QImage desktop = pattern(screen * 2);
        const QList<FrozenDisplay> displays =
            PortalDisplayFreezer::split(desktop, {QGuiApplication::primaryScreen()});
        QCOMPARE(displays.size(), 1);
        QCOMPARE(displays.first().image.size(), screen);
        QCOMPARE(displays.first().image.devicePixelRatio(), 1.0);
        QVERIFY(PortalDisplayFreezer::split(QImage(), {QGuiApplication::primaryScreen()}).isEmpty());
        QVERIFY(PortalDisplayFreezer::split(desktop, {}).isEmpty());
    }
};

QTEST_MAIN(TestCapturePortal)
#include "tst_captureportal.moc"
