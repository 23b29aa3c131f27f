// Recording in a Wayland session through the desktop portal's screen cast, against a fake
// portal on a private session bus: the portal's chooser in place of the pickers, the capture
// fed from the chosen stream's node and the remote's descriptor, an area cut from the shared
// monitor, the session closed however the recording ends, and the chooser's refusals. The real
// pipeline needs a compositor and is not run here (tst_recordingx11 runs the X11 one).
#include "AlertPresenter.h"
#include "GstCaptureBackend.h"
#include "PortalDisplayFreezer.h"
#include "PortalTestBus.h"
#include "RecorderFixture.h"
#include "RecorderPanels.h"
#include "ScreenCastScript.h"
#include "WarningGuard.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

using namespace RecorderTest;
using namespace PortalTest;
using Answer = FakeDesktopPortal::Answer;
using Phase = RecorderPhase::Kind;

namespace {

const QString sessionClose = QStringLiteral("Session.Close");
const QStringList castSteps{"ScreenCast.CreateSession", "ScreenCast.SelectSources", "ScreenCast.Start",
                            "ScreenCast.OpenPipeWireRemote"};

// The pipe (its inode) behind a descriptor, to tell the portal's remote from any other.
ino_t pipeOf(int fd)
{
    struct stat info{};
    return ::fstat(fd, &info) == 0 ? info.st_ino : 0;
}

// A recorder of a Wayland session whose screen casts and screenshots come from the fake portal.
struct PortalRecorder
{
    explicit PortalRecorder(const QString &address, bool panels = false)
        : bus(address)
        , f(CaptureAccess(QStringLiteral("wayland"), QStringLiteral("wayland"), true),
            [this, panels](RecorderServices &services) {
                services.makeScreenCast = [this] { return std::make_unique<PortalScreenCast>(bus.desktop()); };
                services.makeFreezer = [this] { return std::make_unique<PortalDisplayFreezer>(bus.desktop()); };
                services.showsPanels = panels;
            })
    {
    }

    FakeDesktopPortal &portal() { return bus.portal(); }
    ScreenRecorder &recorder() { return *f.recorder; }

    // Opens the bar and waits until the recorder counts down after the portal's chooser.
    bool chooseUntilCountdown(const QString &choice)
    {
        recorder().open(QStringLiteral("sidebar"));
        if (choice == QLatin1String("window"))
            recorder().chooseWindow();
        else
            recorder().chooseDisplay();
        return QTest::qWaitFor([this] { return recorder().phaseKind() == Phase::Countdown; });
    }
    // On from the countdown to a running capture.
    void startCapture()
    {
        f.clock.advance(3000);
        f.capture()->reportStarted();
    }
    int sessionCloses() { return int(portal().callNames().count(sessionClose)); }
    bool closed(const QString &session)
    {
        return QTest::qWaitFor([this, session] {
            const QList<FakeDesktopPortal::Call> &calls = portal().calls();
            return std::any_of(calls.cbegin(), calls.cend(), [&session](const FakeDesktopPortal::Call &call) {
                return call.member == QLatin1String("Close") && call.path == session;
            });
        });
    }

    Bus bus; // before the fixture, whose services use it
    Fixture f;
};

} // namespace

class TestRecorderPortal : public QObject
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
        registerScreenCastTypes();
    }

    // The offscreen platform's notes on what it cannot do to the panels are no fault.
    void init()
    {
        failOnUnexpectedWarnings(QStringLiteral("Recording failed|") + offscreenPlatformNotes());
    }

    // Display and Window open the portal's chooser for that kind of source, never the pickers;
    // the capture reads the chosen node through the remote the portal opened.
    void chooserFeedsTheCapture_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<PortalStream>("stream");
        QTest::addColumn<uint>("types");
        QTest::addColumn<CaptureTarget::Kind>("kind");
        QTest::addColumn<QSize>("movie");
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        QTest::newRow("display") << "display" << castStream(47, QPoint(0, 0), screen, 1) << 1u
                                 << CaptureTarget::Kind::display << screen;
        QTest::newRow("window") << "window" << castStream(103, std::nullopt, QSize(1001, 701), 2) << 2u
                                << CaptureTarget::Kind::window << QSize(1000, 700);
        QTest::newRow("window of unknown size") << "window" << castStream(103, std::nullopt, std::nullopt, 2) << 2u
                                                << CaptureTarget::Kind::window << QSize();
    }
    void chooserFeedsTheCapture()
    {
        QFETCH(QString, choice);
        QFETCH(PortalStream, stream);
        QFETCH(uint, types);
        QFETCH(CaptureTarget::Kind, kind);
        QFETCH(QSize, movie);
        PortalRecorder p(m_bus.address());
        const QDBusUnixFileDescriptor remote = pipeEnd();
        scriptScreenCast(p.portal(), startResults(stream), remote);

        QVERIFY(p.chooseUntilCountdown(choice));
        QCOMPARE(p.portal().callNames(), castSteps);
        const QVariantMap sources = p.portal().calls()[1].options();
        QCOMPARE(sources.value("types").toUInt(), types);
        QCOMPARE(sources.value("cursor_mode").toUInt(), 2u); // the pointer is part of the movie
        QCOMPARE(sources.value("multiple").toBool(), false);
        QCOMPARE(p.recorder().pickerItems(), QVariantList());

        p.startCapture();
        QCOMPARE(p.recorder().phaseKind(), Phase::Recording);
        const CaptureTarget target = p.f.capture()->target;
        QCOMPARE(target.kind, kind);
        QVERIFY(target.screenCast);
        QCOMPARE(target.screenCast->nodeId, stream.nodeId);
        QCOMPARE(target.screenCast->crop, QRect());
        QCOMPARE(target.outputSize, movie);
        // The recorder's own copy of the portal's remote, open while it records.
        const int fd = target.screenCast->fd;
        QVERIFY(fd >= 0);
        QCOMPARE(pipeOf(fd), pipeOf(remote.fileDescriptor()));
        const QString source = QStringLiteral("pipewiresrc fd=%1 path=%2").arg(fd).arg(stream.nodeId);
        QVERIFY(GstCaptureBackend::arguments(target, p.f.capture()->path)
                    .join(QLatin1Char(' '))
                    .startsWith(QStringLiteral("-e ") + source + QStringLiteral(" do-timestamp=true")));
        QCOMPARE(p.sessionCloses(), 0);

        // The session and the remote are given up once the movie is kept.
        const QString session = p.portal().lastSession();
        p.recorder().stopClicked();
        p.f.capture()->reportEnded(true);
        QCOMPARE(p.recorder().phaseKind(), Phase::Idle);
        QVERIFY(p.recorder().finished().has_value());
        QCOMPARE(p.recorder().finished()->mode, choice);
        QVERIFY(p.closed(session));
        QVERIFY(pipeOf(fd) != pipeOf(remote.fileDescriptor()));
        QFile::remove(p.recorder().finished()->url.toLocalFile());
    }

    // The bar offers Window only where the portal casts windows (its AvailableSourceTypes): a
    // wlroots desktop casts monitors only. Asking opens no session.
    void windowIsOfferedWhereThePortalCastsWindows_data()
    {
        QTest::addColumn<QVariant>("types"); // none: the portal does not tell
        QTest::addColumn<bool>("offered");
        QTest::newRow("monitors only") << QVariant(1u) << false;
        QTest::newRow("monitors and windows") << QVariant(3u) << true;
        QTest::newRow("monitors, windows and virtual screens") << QVariant(7u) << true;
        QTest::newRow("not told") << QVariant() << true;
    }
    void windowIsOfferedWhereThePortalCastsWindows()
    {
        QFETCH(QVariant, types);
        QFETCH(bool, offered);
        PortalRecorder p(m_bus.address(), true);
        FakeDesktopPortal &portal = p.portal(); // on the bus before the bar asks
        if (types.isValid())
            portal.setProperty(PortalScreenCast::interface, QStringLiteral("AvailableSourceTypes"), types);
        QSignalSpy answered(&p.recorder(), &ScreenRecorder::offersWindowChanged);

        p.recorder().open(QStringLiteral("sidebar"));
        QVERIFY(!p.recorder().offersWindow()); // until the portal has said
        QTRY_COMPARE(answered.size(), 1);

        QCOMPARE(p.recorder().offersWindow(), offered);
        QCOMPARE(p.portal().propertyReads(), 1);
        QVERIFY(p.portal().calls().isEmpty());
        QQuickItem *button = p.recorder().panels()->bar()->findChild<QQuickItem *>(QStringLiteral("windowButton"));
        QVERIFY(button);
        QCOMPARE(button->isVisible(), offered);
        QVERIFY(p.recorder().panels()->bar()->findChild<QQuickItem *>(QStringLiteral("displayButton"))->isVisible());
        p.recorder().cancel();
    }

    // The area is dragged on the portal's screenshot, then cut from the monitor the user shares.
    void areaIsCutFromTheSharedMonitor_data()
    {
        QTest::addColumn<PortalStream>("stream");
        QTest::addColumn<QRectF>("area");
        QTest::addColumn<QRect>("crop");
        QTest::addColumn<QSize>("movie");
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        QTest::newRow("monitor told") << castStream(47, QPoint(0, 0), screen, 1) << QRectF(100, 182, 400, 300)
                                      << QRect(100, 182, 400, 300) << QSize(400, 300);
        QTest::newRow("monitor not told: the area's screen")
            << castStream(47, std::nullopt, std::nullopt, 1) << QRectF(100, 182, 400, 300)
            << QRect(100, 182, 400, 300) << QSize(400, 300);
        QTest::newRow("drag past the screen's edge")
            << castStream(47, QPoint(0, 0), screen, 1)
            << QRectF(screen.width() - 100, screen.height() - 50, 400, 300)
            << QRect(screen.width() - 100, screen.height() - 50, 100, 50) << QSize(100, 50);
    }
    void areaIsCutFromTheSharedMonitor()
    {
        QFETCH(PortalStream, stream);
        QFETCH(QRectF, area);
        QFETCH(QRect, crop);
        QFETCH(QSize, movie);
        QScreen *screen = QGuiApplication::primaryScreen();
        PortalRecorder p(m_bus.address());
        scriptScreenCast(p.portal(), startResults(stream));
        p.recorder().open(QStringLiteral("sidebar"));
        p.recorder().setMode(QStringLiteral("area"));
        p.recorder().areaSelected(area, screen);
        QTRY_COMPARE(p.recorder().phaseKind(), Phase::Countdown);
        QCOMPARE(p.portal().calls()[1].options().value("types").toUInt(), 1u); // monitors only
        p.startCapture();
        const CaptureTarget target = p.f.capture()->target;
        QCOMPARE(target.kind, CaptureTarget::Kind::area);
        QCOMPARE(target.screenCast->frameSize, screen->geometry().size());
        QCOMPARE(target.screenCast->crop, crop);
        QCOMPARE(target.outputSize, movie);
        p.recorder().cancel();
        p.f.capture()->reportEnded(true);
        QVERIFY(p.closed(p.portal().lastSession()));
    }

    void areaOnAnotherMonitorIsRefused()
    {
        PortalRecorder p(m_bus.address());
        scriptScreenCast(p.portal()); // a monitor right of the primary one
        p.recorder().open(QStringLiteral("sidebar"));
        p.recorder().setMode(QStringLiteral("area"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Recording failed")));
        p.recorder().areaSelected(QRectF(100, 100, 400, 300), QGuiApplication::primaryScreen());
        QTRY_COMPARE(p.recorder().phaseKind(), Phase::Idle);
        QCOMPARE(p.recorder().alerts()->title(), QStringLiteral("Couldn’t start recording"));
        QCOMPARE(p.recorder().alerts()->message(),
                 QStringLiteral("The area you chose isn’t on the screen you shared. Try again, and share the screen "
                                "you chose the area on."));
        QVERIFY(p.closed(p.portal().lastSession()));
        p.f.clock.advance(5000);
        QVERIFY(!p.f.capture());
    }

    // Area selection freezes the screens from the portal's screenshot before the overlays show.
    void areaOverlayShowsThePortalsPicture()
    {
        PortalRecorder p(m_bus.address(), true);
        QTemporaryDir dir;
        QImage picture(QGuiApplication::primaryScreen()->geometry().size(), QImage::Format_RGB32);
        picture.fill(QColor(0x3a, 0x6e, 0xa5));
        const QString file = dir.filePath(QStringLiteral("Screenshot.png"));
        QVERIFY(picture.save(file));
        p.portal().script(QStringLiteral("Screenshot"),
                          Answer::success({{QStringLiteral("uri"), QUrl::fromLocalFile(file).toString()}}));
        p.recorder().open(QStringLiteral("sidebar"));
        p.recorder().chooseArea();
        QVERIFY(p.recorder().panels()->areaOverlays().isEmpty()); // until the portal answers
        QTRY_COMPARE(p.recorder().panels()->areaOverlays().size(), 1);
        QCOMPARE(p.portal().callNames(), QStringList{"Screenshot.Screenshot"});
        QCOMPARE(p.recorder().panels()->areaOverlays().first()->frozenImage().pixel(5, 5), qRgb(0x3a, 0x6e, 0xa5));
        p.recorder().cancel();
        QVERIFY(p.recorder().panels()->areaOverlays().isEmpty());
    }

    // Closed before the portal's picture arrives: no overlay comes up afterwards.
    void areaCancelledWhileFreezingShowsNothing()
    {
        PortalRecorder p(m_bus.address(), true);
        p.portal().script(QStringLiteral("Screenshot"), Answer::never());
        p.recorder().open(QStringLiteral("sidebar"));
        p.recorder().chooseArea();
        QTRY_COMPARE(p.portal().calls().size(), 1);
        p.recorder().cancel();
        p.recorder().open(QStringLiteral("sidebar")); // a new bar, not asking for an area
        p.portal().respond(p.portal().calls().first(), 2);
        QVERIFY(roundTrip(p.bus.side, p.bus.app));
        QVERIFY(p.recorder().panels()->areaOverlays().isEmpty());
        p.recorder().cancel();
    }

    // However the recording ends, the screen cast's session is closed once.
    void sessionClosesWhenRecordingEnds_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<Phase>("phase"); // just after the ending
        QTest::newRow("cancelled in the countdown") << "countdown" << Phase::Idle;
        QTest::newRow("capture never started") << "start failure" << Phase::Idle;
        QTest::newRow("discarded while recording") << "discard" << Phase::Saving;
        QTest::newRow("capture broke off, nothing written") << "broke off" << Phase::Idle;
    }
    void sessionClosesWhenRecordingEnds()
    {
        QFETCH(QString, ending);
        QFETCH(Phase, phase);
        PortalRecorder p(m_bus.address());
        scriptScreenCast(p.portal(), startResults(castStream(47, QPoint(0, 0), std::nullopt, 1)));
        QVERIFY(p.chooseUntilCountdown(QStringLiteral("display")));
        const QString session = p.portal().lastSession();
        if (ending != QLatin1String("countdown"))
            p.f.clock.advance(3000);
        if (ending == QLatin1String("countdown")) {
            p.recorder().cancel();
        } else if (ending == QLatin1String("start failure")) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Recording failed")));
            p.f.capture()->reportEnded(false, QStringLiteral("stream error: no more input formats"));
        } else if (ending == QLatin1String("discard")) {
            p.f.capture()->reportStarted();
            p.recorder().cancel();
        } else {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Recording failed")));
            p.f.capture()->reportStarted();
            QFile::remove(p.f.capture()->path);
            p.f.capture()->reportEnded(false, QStringLiteral("stream error"));
        }
        QCOMPARE(p.recorder().phaseKind(), phase);
        if (phase == Phase::Saving) {
            QVERIFY(roundTrip(p.bus.app, p.bus.side));
            QCOMPARE(p.sessionCloses(), 0); // the capture still writes its movie
            p.f.capture()->reportEnded(true);
            QCOMPARE(p.recorder().phaseKind(), Phase::Idle);
        }
        QVERIFY(p.closed(session));
        QVERIFY(roundTrip(p.bus.app, p.bus.side));
        QCOMPARE(p.sessionCloses(), 1);
        QVERIFY(!p.recorder().finished().has_value());
        if (p.f.capture())
            QFile::remove(p.f.capture()->path);
    }

    // Leaving while the portal's chooser is up closes its session; its late answer starts nothing.
    void cancelWhileTheChooserIsUp()
    {
        PortalRecorder p(m_bus.address());
        scriptScreenCast(p.portal());
        p.portal().script(QStringLiteral("Start"), Answer::never());
        p.recorder().open(QStringLiteral("sidebar"));
        p.recorder().chooseDisplay();
        QTRY_COMPARE(p.portal().callNames().size(), 3);
        p.recorder().chooseWindow(); // one chooser at a time
        QVERIFY(roundTrip(p.bus.app, p.bus.side));
        QCOMPARE(p.portal().callNames().size(), 3);
        QCOMPARE(p.recorder().phaseKind(), Phase::Choosing);

        p.recorder().cancel();
        QCOMPARE(p.recorder().phaseKind(), Phase::Idle);
        QVERIFY(p.closed(p.portal().lastSession()));
        p.portal().respond(p.portal().calls()[2], 0, oneMonitor());
        QVERIFY(roundTrip(p.bus.side, p.bus.app));
        p.f.clock.advance(5000);
        QCOMPARE(p.recorder().phaseKind(), Phase::Idle);
        QVERIFY(!p.f.capture());
        QVERIFY(!p.portal().callNames().contains(QStringLiteral("ScreenCast.OpenPipeWireRemote")));
        QVERIFY(!p.recorder().alerts()->isPresenting());
    }

    void chooserRefusals_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QVariantMap>("properties");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        const QString needs = QStringLiteral("Screen recording needs permission");
        const QString notShared = QStringLiteral(
            "Your desktop didn’t share a screen or window with Vorla, so nothing was recorded. To record, start again "
            "and choose what to share when your desktop asks.");
        const QString noPortal = QStringLiteral(
            "Screen recording isn’t available in a Wayland session on this computer. Log in to an X11 session (such as "
            "“GNOME on Xorg”) to record your screen.");
        QTest::newRow("chooser cancelled")
            << "Start" << Answer::cancelled() << Phase::Idle << "screen_recording_cancelled"
            << QVariantMap{{"stage", "permission_prompt"}, {"mode", "display"}} << needs << notShared;
        const QVariantMap startError{{"reason", "start_error"},
                                     {"error_domain", "VorlaScreenCapture"},
                                     {"error_code", 1},
                                     {"mode", "display"}};
        const QString couldNotStart = QStringLiteral(
            "Your desktop couldn’t start recording the screen, so nothing was recorded. Try again; if it keeps "
            "failing, screen recording may not work with this desktop.");
        // wlroots without DMA-BUF answers Start with 2: the desktop failed, nobody said no.
        QTest::newRow("desktop could not start the cast")
            << "Start" << Answer::failed() << Phase::Idle << "screen_recording_failed" << startError
            << "Couldn’t start recording" << couldNotStart;
        QTest::newRow("desktop could not select sources")
            << "SelectSources" << Answer::failed() << Phase::Idle << "screen_recording_failed" << startError
            << "Couldn’t start recording" << couldNotStart;
        QTest::newRow("desktop could not open a session")
            << "CreateSession" << Answer::refusal("org.freedesktop.portal.Error.Failed") << Phase::Idle
            << "screen_recording_failed" << startError << "Couldn’t start recording" << couldNotStart;
        QTest::newRow("access denied") << "SelectSources" << Answer::refusal("org.freedesktop.DBus.Error.AccessDenied")
                                       << Phase::Idle << "screen_recording_failed"
                                       << QVariantMap{{"reason", "screen_permission"}, {"mode", "display"}} << needs
                                       << notShared;
        QTest::newRow("not allowed") << "CreateSession" << Answer::refusal("org.freedesktop.portal.Error.NotAllowed")
                                     << Phase::Idle << "screen_recording_failed"
                                     << QVariantMap{{"reason", "screen_permission"}, {"mode", "display"}} << needs
                                     << notShared;
        QTest::newRow("no screen cast portal")
            << "CreateSession" << Answer::refusal("org.freedesktop.DBus.Error.UnknownMethod") << Phase::Choosing
            << "screen_recording_failed" << QVariantMap{{"reason", "screen_permission"}, {"mode", "display"}} << needs
            << noPortal;
        QTest::newRow("no remote") << "OpenPipeWireRemote" << Answer::refusal("org.freedesktop.portal.Error.Failed")
                                   << Phase::Idle << "screen_recording_failed"
                                   << QVariantMap{{"reason", "start_error"},
                                                  {"error_domain", "VorlaScreenCapture"},
                                                  {"error_code", 1},
                                                  {"mode", "display"}}
                                   << "Couldn’t start recording"
                                   << "Your desktop didn’t open the video of what you shared. Try recording again.";
        QTest::newRow("chooser left open") << "Start" << Answer::never() << Phase::Idle << "screen_recording_failed"
                                           << QVariantMap{{"reason", "start_error"},
                                                          {"error_domain", "VorlaScreenCapture"},
                                                          {"error_code", 1},
                                                          {"mode", "display"}}
                                           << "Couldn’t start recording"
                                           << "Your desktop’s sharing dialog didn’t answer in time. Try recording again.";
    }
    void chooserRefusals()
    {
        QFETCH(QString, step);
        QFETCH(Answer, answer);
        QFETCH(Phase, phase);
        QFETCH(QString, event);
        QFETCH(QVariantMap, properties);
        QFETCH(QString, title);
        QFETCH(QString, message);
        PortalRecorder p(m_bus.address());
        scriptScreenCast(p.portal());
        p.portal().script(step, answer);
        if (title == QLatin1String("Couldn’t start recording"))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Recording failed")));
        if (step == QLatin1String("OpenPipeWireRemote"))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^The screen cast's PipeWire remote")));
        if (answer.kind == Answer::silent)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^The portal did not answer")));

        p.recorder().open(QStringLiteral("sidebar"));
        p.recorder().chooseDisplay();
        if (answer.kind == Answer::silent) {
            // Every step before it waits on the clock as well: the sleep to end is the one of
            // the step left unanswered, once that step is asked.
            QTRY_VERIFY(p.portal().callNames().contains(QStringLiteral("ScreenCast.") + step));
            QTRY_COMPARE(p.bus.clock.pendingSleeps(), 1);
            p.bus.clock.advance(PortalScreenCast::chooserTimeout.count());
        }
        QTRY_VERIFY(p.recorder().alerts()->isPresenting());
        QCOMPARE(p.recorder().phaseKind(), phase);
        QCOMPARE(p.f.events().last().first, event);
        QCOMPARE(p.f.events().last().second, properties);
        QCOMPARE(p.recorder().alerts()->title(), title);
        QCOMPARE(p.recorder().alerts()->message(), message);
        QCOMPARE(p.recorder().alerts()->buttonsForView(),
                 (QVariantList{QVariantMap{{"title", "OK"}, {"role", int(AlertPresenter::Default)}}}));
        p.f.clock.advance(5000);
        QVERIFY(!p.f.capture());
        // A session the portal opened is closed; the recorder holds none.
        if (!p.portal().lastSession().isEmpty())
            QVERIFY(p.closed(p.portal().lastSession()));
        if (phase == Phase::Choosing) {
            // The bar still offers the other choices, and a new choice asks the portal again.
            p.recorder().chooseDisplay();
            QTRY_COMPARE(p.portal().callNames().count(QStringLiteral("ScreenCast.CreateSession")), 2);
            p.recorder().cancel();
        }
    }

    // A wlroots desktop without DMA-BUF closes the session, then answers Start with 2: the alert
    // says the desktop could not record, not that permission is missing.
    void desktopThatClosesTheCastBeforeAnsweringCouldNotStart()
    {
        PortalRecorder p(m_bus.address());
        scriptScreenCast(p.portal());
        p.portal().script(QStringLiteral("Start"), Answer::never());
        p.recorder().open(QStringLiteral("sidebar"));
        p.recorder().chooseDisplay();
        QTRY_COMPARE(p.portal().callNames().size(), 3);
        p.portal().emitSignal(p.portal().lastSession(), QStringLiteral("org.freedesktop.portal.Session"),
                              QStringLiteral("Closed"), {QVariantMap()});
        QVERIFY(roundTrip(p.bus.side, p.bus.app));
        QCOMPARE(p.recorder().phaseKind(), Phase::Choosing); // until the chooser answers
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Recording failed")));
        p.portal().respond(p.portal().calls()[2], 2);
        QTRY_VERIFY(p.recorder().alerts()->isPresenting());
        QCOMPARE(p.recorder().phaseKind(), Phase::Idle);
        QCOMPARE(p.recorder().alerts()->title(), QStringLiteral("Couldn’t start recording"));
        QCOMPARE(p.recorder().alerts()->message(),
                 QStringLiteral("Your desktop couldn’t start recording the screen, so nothing was recorded. Try again; "
                                "if it keeps failing, screen recording may not work with this desktop."));
        QCOMPARE(p.f.events().last().second.value("reason"), QVariant("start_error"));
        QCOMPARE(p.sessionCloses(), 0);
    }

    // The user stops sharing from the desktop's own indicator: the recording stops and is kept.
    void desktopStoppingTheShareStopsTheRecording()
    {
        PortalRecorder p(m_bus.address());
        scriptScreenCast(p.portal(), startResults(castStream(47, QPoint(0, 0), std::nullopt, 1)));
        QVERIFY(p.chooseUntilCountdown(QStringLiteral("display")));
        p.startCapture();
        p.f.clock.advance(2500);
        p.portal().emitSignal(p.portal().lastSession(), QStringLiteral("org.freedesktop.portal.Session"),
                              QStringLiteral("Closed"), {QVariantMap()});
        QTRY_COMPARE(p.recorder().phaseKind(), Phase::Saving);
        QCOMPARE(p.f.capture()->stops, 1);
        p.f.capture()->reportEnded(false, QStringLiteral("stream error"));
        QCOMPARE(p.recorder().phaseKind(), Phase::Idle);
        QVERIFY(p.recorder().finished().has_value());
        QCOMPARE(p.recorder().finished()->seconds, 2.5);
        QVERIFY(roundTrip(p.bus.app, p.bus.side));
        QCOMPARE(p.sessionCloses(), 0); // the desktop closed it already
        QFile::remove(p.recorder().finished()->url.toLocalFile());
    }

    // The capture child reads the screen cast through the descriptor it inherits; the
    // application's own descriptor still closes on exec.
    void captureChildInheritsTheRemote()
    {
        QTemporaryDir bin;
        const QString program = bin.filePath(GstCaptureBackend::program());
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n"
                     "dir=$(dirname \"$0\")\n"
                     "for argument in \"$@\"; do\n"
                     "  case \"$argument\" in fd=*) fd=${argument#fd=} ;; esac\n"
                     "done\n"
                     "cat /proc/$$/fd/$fd > \"$dir/received\"\n"
                     "echo 'Setting pipeline to PLAYING ...'\n"
                     "exit 0\n");
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", bin.path().toLocal8Bit() + ':' + path);

        int fds[2];
        QCOMPARE(::pipe2(fds, O_CLOEXEC), 0);
        QCOMPARE(::write(fds[1], "frames", 6), 6);
        ::close(fds[1]);
        GstCaptureBackend capture;
        QSignalSpy started(&capture, &ScreenCaptureBackend::started);
        QSignalSpy ended(&capture, &ScreenCaptureBackend::ended);
        capture.start(CaptureTarget::ofScreenCast(CaptureTarget::Kind::display, {fds[0], 47, {}, {}}, QSize(640, 480)),
                      bin.filePath(QStringLiteral("movie.mov")));
        QTRY_COMPARE(ended.size(), 1);
        qputenv("PATH", path);
        QCOMPARE(started.size(), 1);
        QVERIFY(ended.first().first().value<CaptureExit>().clean);
        QFile received(bin.filePath(QStringLiteral("received")));
        QVERIFY(received.open(QIODevice::ReadOnly));
        QCOMPARE(received.readAll(), QByteArray("frames"));
        QCOMPARE(::fcntl(fds[0], F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
        ::close(fds[0]);
    }
};

QTEST_MAIN(TestRecorderPortal)
#include "tst_recorderportal.moc"
