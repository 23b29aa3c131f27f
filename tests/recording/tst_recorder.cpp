// The recorder's phase machine against a fake capture and fake devices on a manual clock:
// opening, the countdown, cancelling at every stage, stopping by the user and by the limit,
// finishing once, failures and their alerts, the screen gate, the pickers and the devices.
#include "AlertPresenter.h"
#include "FilePermissions.h"
#include "RecorderFixture.h"
#include "WarningGuard.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <sys/stat.h>

using namespace RecorderTest;
using Kind = RecorderPhase::Kind;

class TestRecorder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { failOnUnexpectedWarnings(QStringLiteral("Recording failed")); }

    void openingRecordsTheSurfaceWithoutMode_data()
    {
        QTest::addColumn<QString>("surface");
        QTest::newRow("sidebar") << "sidebar";
        QTest::newRow("file menu") << "file_menu";
        QTest::newRow("tray") << "menu_bar";
        QTest::newRow("trim sheet") << "record_another";
    }
    void openingRecordsTheSurfaceWithoutMode()
    {
        QFETCH(QString, surface);
        Fixture f;
        f.recorder->open(surface);
        QCOMPARE(f.recorder->phaseKind(), Kind::Choosing);
        QCOMPARE(f.events().size(), 1);
        QCOMPARE(f.events()[0].first, QStringLiteral("screen_recording_opened"));
        QCOMPARE(f.events()[0].second, (QVariantMap{{QStringLiteral("surface"), surface}}));

        // Opening again while busy only brings the bar forward.
        f.recorder->open(QStringLiteral("menu_bar"));
        QCOMPARE(f.events().size(), 1);
    }

    void countdownRunsASecondApartThenStartsTheCapture()
    {
        Fixture f;
        f.recorder->open(QStringLiteral("sidebar"));
        f.recorder->chooseDisplay();
        QList<int> seen{f.recorder->countdown()};
        QCOMPARE(f.recorder->phaseKind(), Kind::Countdown);
        for (int i = 0; i < 2; ++i) {
            f.clock.advance(999);
            QCOMPARE(f.recorder->countdown(), seen.last());
            f.clock.advance(1);
            seen.append(f.recorder->countdown());
        }
        QCOMPARE(seen, (QList<int>{3, 2, 1}));
        QVERIFY(!f.capture());
        f.clock.advance(1000);
        QVERIFY(f.capture());
        QCOMPARE(f.capture()->starts, 1);
        QCOMPARE(f.recorder->phaseKind(), Kind::Countdown); // until frames flow
        f.capture()->reportStarted();
        QCOMPARE(f.recorder->phase(), RecorderPhase::recording(f.clock.now()));
        QCOMPARE(f.eventNames(), (QStringList{"screen_recording_opened", "screen_recording_started"}));
        QCOMPARE(f.events()[1].second, (QVariantMap{{QStringLiteral("mode"), QStringLiteral("display")}}));

        // The movie goes to the user's own cache folder, which only the user may enter, under a
        // new upper-case UUID, readable by the user alone.
        const QFileInfo file(f.capture()->path);
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/recordings";
        QCOMPARE(file.absolutePath(), folder);
        QVERIFY(folder.startsWith(QDir::homePath() + "/"));
        QVERIFY(QRegularExpression(QStringLiteral("^vorla-recording-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-"
                                                  "[0-9A-F]{12}\\.mov$"))
                    .match(file.fileName())
                    .hasMatch());
        QVERIFY(file.exists());
        QCOMPARE(fileMode(folder), 0700);
        QCOMPARE(fileMode(file.filePath()), 0600);
        f.recorder->cancel();
        f.capture()->reportEnded(true);
        QVERIFY(!QFile::exists(file.filePath())); // discarded
    }

    // A folder left with wider rights (or made by hand) is narrowed to the user before a movie
    // goes in; every movie file is made readable by the user alone, whatever the umask says.
    void recordingsFolderIsTheUsersAlone()
    {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/recordings";
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                  | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                                  | QFileDevice::ReadOther | QFileDevice::ExeOther));
        QCOMPARE(fileMode(folder), 0755);
        const mode_t umask = ::umask(0);
        Fixture f;
        f.recorder->open(QStringLiteral("sidebar"));
        f.recorder->chooseDisplay();
        f.clock.advance(3000);
        ::umask(umask);
        QCOMPARE(QFileInfo(f.capture()->path).absolutePath(), folder);
        QCOMPARE(fileMode(folder), 0700);
        QCOMPARE(fileMode(f.capture()->path), 0600);
        f.recorder->cancel();
        f.capture()->reportEnded(true);
    }

    void cancellingBeforeTheCaptureRecordsTheStage_data()
    {
        QTest::addColumn<bool>("chooseDisplay");
        QTest::addColumn<qint64>("wait");
        QTest::addColumn<QVariantMap>("properties");
        QTest::newRow("choosing, nothing chosen")
            << false << qint64(0)
            << QVariantMap{{"stage", "choosing"}, {"mode", "unknown"}};
        QTest::newRow("countdown at 3") << true << qint64(0) << QVariantMap{{"stage", "countdown"}, {"mode", "display"}};
        QTest::newRow("countdown at 1") << true << qint64(2500) << QVariantMap{{"stage", "countdown"}, {"mode", "display"}};
    }
    void cancellingBeforeTheCaptureRecordsTheStage()
    {
        QFETCH(bool, chooseDisplay);
        QFETCH(qint64, wait);
        QFETCH(QVariantMap, properties);
        Fixture f;
        f.recorder->open(QStringLiteral("sidebar"));
        if (chooseDisplay)
            f.recorder->chooseDisplay();
        f.clock.advance(wait);
        f.recorder->cancel();
        QCOMPARE(f.recorder->phaseKind(), Kind::Idle);
        f.clock.advance(10'000);
        QVERIFY(!f.capture()); // the countdown ended before the capture
        QCOMPARE(f.eventNames(), (QStringList{"screen_recording_opened", "screen_recording_cancelled"}));
        QCOMPARE(f.events()[1].second, properties);
    }

    void discardingARecordingDeletesItsMovie_data()
    {
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<double>("seconds");
        QTest::newRow("12.345 s") << qint64(12'345) << 12.3;
        QTest::newRow("0.04 s") << qint64(40) << 0.0;
        QTest::newRow("12.35 s") << qint64(12'350) << 12.4;
    }
    void discardingARecordingDeletesItsMovie()
    {
        QFETCH(qint64, elapsed);
        QFETCH(double, seconds);
        Fixture f;
        f.startRecording();
        f.clock.advance(elapsed);
        f.recorder->cancel();
        QCOMPARE(f.recorder->phaseKind(), Kind::Saving);
        QCOMPARE(f.capture()->stops, 1);
        QCOMPARE(f.events().last().first, QStringLiteral("screen_recording_cancelled"));
        QCOMPARE(f.events().last().second,
                 (QVariantMap{{"stage", "recording"}, {"seconds", seconds}, {"mode", "display"}}));

        // Cancelling while saving changes nothing.
        f.recorder->cancel();
        QCOMPARE(f.recorder->phaseKind(), Kind::Saving);

        const QString path = f.capture()->path;
        f.capture()->reportEnded(true);
        QCOMPARE(f.recorder->phaseKind(), Kind::Idle);
        QVERIFY(!QFile::exists(path));
        QCOMPARE(f.finishedChanges, 0);
        QVERIFY(f.posted.isEmpty());
        QVERIFY(!f.eventNames().contains("screen_recording_finished"));
    }

    void keptRecordingIsPublishedOnce_data()
    {
        QTest::addColumn<qint64>("recordFor");
        QTest::addColumn<bool>("childEnds");
        QTest::addColumn<QString>("stoppedBy");
        QTest::addColumn<double>("seconds");
        QTest::newRow("user, child reports") << qint64(5'049) << true << "user" << 5.0;
        QTest::newRow("user, 4 s fallback") << qint64(700) << false << "user" << 0.7;
        QTest::newRow("limit") << qint64(120'000) << true << "time_limit" << 120.0;
    }
    void keptRecordingIsPublishedOnce()
    {
        QFETCH(qint64, recordFor);
        QFETCH(bool, childEnds);
        QFETCH(QString, stoppedBy);
        QFETCH(double, seconds);
        Fixture f;
        f.startRecording();
        f.clock.advance(recordFor);
        if (stoppedBy == QLatin1String("user"))
            f.recorder->stopClicked();
        QCOMPARE(f.recorder->phaseKind(), Kind::Saving);
        QCOMPARE(f.capture()->stops, 1);
        const QString path = f.capture()->path;
        QPointer<FakeCapture> capture = f.capture();
        if (childEnds)
            capture->reportEnded(true);
        f.clock.advance(4'000);
        if (capture)
            capture->reportEnded(true); // a late second signal
        QCOMPARE(f.recorder->phaseKind(), Kind::Idle);
        QCOMPARE(f.finishedChanges, 1);
        QVERIFY(f.recorder->finished().has_value());
        QCOMPARE(f.recorder->finished()->url, QUrl::fromLocalFile(path));
        QCOMPARE(f.recorder->finished()->mode, QStringLiteral("display"));
        QCOMPARE(f.recorder->finished()->isDevice, false);
        QCOMPARE(f.recorder->finished()->seconds, seconds);
        QCOMPARE(f.posted, QStringList{"vorlaReopenLibrary"});
        QCOMPARE(f.events().last().first, QStringLiteral("screen_recording_finished"));
        QCOMPARE(f.events().last().second,
                 (QVariantMap{{"seconds", seconds}, {"stopped_by", stoppedBy}, {"mode", "display"}}));
        QFile::remove(path);
    }

    void failuresTearDownWithTheirReason_data()
    {
        QTest::addColumn<bool>("started");
        QTest::addColumn<bool>("writesFile");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("message");
        QTest::newRow("child fails before frames")
            << false << false << "start_error" << "Could not open X display for capturing";
        QTest::newRow("child fails after opening its movie")
            << false << true << "start_error" << "Could not open X display for capturing";
        QTest::newRow("window closed, nothing written")
            << true << false << "recording_error" << "The capture program stopped unexpectedly.";
    }
    void failuresTearDownWithTheirReason()
    {
        QFETCH(bool, started);
        QFETCH(bool, writesFile);
        QFETCH(QString, reason);
        QFETCH(QString, message);
        Fixture f;
        f.recorder->open(QStringLiteral("sidebar"));
        f.recorder->chooseDisplay();
        f.clock.advance(3000);
        const QString path = f.capture()->path;
        if (!writesFile)
            QFile::remove(path);
        if (started)
            f.capture()->reportStarted();
        f.capture()->reportEnded(false, message);
        QCOMPARE(f.recorder->phaseKind(), Kind::Idle);
        QVERIFY(!QFile::exists(path)); // nothing of a failed recording is left behind
        QCOMPARE(f.events().last().first, QStringLiteral("screen_recording_failed"));
        QCOMPARE(f.events().last().second, (QVariantMap{{"reason", reason},
                                                        {"error_domain", "VorlaScreenCapture"},
                                                        {"error_code", 1},
                                                        {"mode", "display"}}));
        QCOMPARE(f.recorder->alerts()->title(), QStringLiteral("Couldn’t start recording"));
        QCOMPARE(f.recorder->alerts()->message(), message);
        QCOMPARE(f.finishedChanges, 0);
    }

    void fallbackPublishesOnlyAMovieThatIsThere()
    {
        Fixture f;
        f.startRecording();
        QFile::remove(f.capture()->path); // the child wrote nothing
        f.recorder->stop();
        f.clock.advance(4'000);
        QCOMPARE(f.recorder->phaseKind(), Kind::Idle);
        QCOMPARE(f.finishedChanges, 0);
        QCOMPARE(f.events().last().second.value("reason"), QVariant("recording_error"));
        QCOMPARE(f.recorder->alerts()->message(), QStringLiteral("The recording didn’t finish writing its movie."));
    }

    void windowClosingStopsAndKeepsTheMovie()
    {
        Fixture f;
        f.startRecording();
        f.clock.advance(2'000);
        f.capture()->reportEnded(false, QStringLiteral("Window has been closed"));
        QCOMPARE(f.recorder->phaseKind(), Kind::Idle);
        QCOMPARE(f.finishedChanges, 1);
        QCOMPARE(f.events().last().second,
                 (QVariantMap{{"seconds", 2.0}, {"stopped_by", "user"}, {"mode", "display"}}));
        QFile::remove(f.recorder->finished()->url.toLocalFile());
    }

    // A Wayland session with a desktop portal records through it (tst_recorderportal).
    void waylandWithoutPortalRefusesBeforeAnyChoice_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::newRow("display") << "display";
        QTest::newRow("window") << "window";
        QTest::newRow("area") << "area";
    }
    void waylandWithoutPortalRefusesBeforeAnyChoice()
    {
        QFETCH(QString, choice);
        Fixture f(CaptureAccess(QStringLiteral("wayland"), QStringLiteral("wayland"), false));
        f.recorder->open(QStringLiteral("sidebar"));
        if (choice == QLatin1String("display"))
            f.recorder->chooseDisplay();
        else if (choice == QLatin1String("window"))
            f.recorder->chooseWindow();
        else
            f.recorder->chooseArea();
        QCOMPARE(f.recorder->phaseKind(), Kind::Choosing);
        QCOMPARE(f.events().last().first, QStringLiteral("screen_recording_failed"));
        QCOMPARE(f.events().last().second, (QVariantMap{{"reason", "screen_permission"}, {"mode", choice}}));
        QCOMPARE(f.recorder->alerts()->title(), QStringLiteral("Screen recording needs permission"));
        QCOMPARE(f.recorder->alerts()->message(),
                 QStringLiteral("Screen recording isn’t available in a Wayland session on this computer. Log in to an "
                                "X11 session (such as “GNOME on Xorg”) to record your screen."));
        // "OK" alone: there is no settings pane to open.
        QCOMPARE(f.recorder->alerts()->buttonsForView(),
                 (QVariantList{QVariantMap{{"title", "OK"}, {"role", int(AlertPresenter::Default)}}}));
        QCOMPARE(f.recorder->pickerItems(), QVariantList());
    }

    void windowPickerRecordsTheChosenWindow()
    {
        Fixture f;
        f.recorder->open(QStringLiteral("sidebar"));
        f.recorder->chooseWindow();
        QCOMPARE(f.recorder->pickerItems(),
                 (QVariantList{QVariantMap{{"title", "Figures"}, {"detail", "1001 × 701"}}}));
        f.recorder->pickerChose(0);
        f.clock.advance(3000);
        QCOMPARE(f.capture()->target.kind, CaptureTarget::Kind::window);
        QCOMPARE(f.capture()->target.window, quint32(0x2a00005));
        QCOMPARE(f.capture()->target.outputSize, QSize(1000, 700));
        f.recorder->cancel();
    }

    void dismissingThePickerStaysChoosing()
    {
        Fixture f;
        f.recorder->open(QStringLiteral("sidebar"));
        f.recorder->chooseWindow();
        f.recorder->pickerDismissed();
        f.recorder->pickerDismissed(); // once only
        QCOMPARE(f.recorder->phaseKind(), Kind::Choosing);
        QCOMPARE(f.eventNames(), (QStringList{"screen_recording_opened", "screen_recording_cancelled"}));
        QCOMPARE(f.events().last().second, (QVariantMap{{"stage", "picker"}, {"mode", "window"}}));
        // A choice arriving after the recorder left choosing starts nothing.
        f.recorder->chooseWindow();
        f.recorder->cancel();
        f.recorder->pickerChose(0);
        f.clock.advance(5000);
        QVERIFY(!f.capture());
    }

    void areaRecordsItsPartOfTheScreen()
    {
        Fixture f;
        QScreen *screen = QGuiApplication::primaryScreen();
        QCOMPARE(screen->geometry().topLeft(), QPoint(0, 0));
        f.recorder->open(QStringLiteral("sidebar"));
        f.recorder->setMode(QStringLiteral("area"));
        f.recorder->areaSelected(QRectF(100, 482, 400, 300), screen);
        f.clock.advance(3000);
        QCOMPARE(f.capture()->target.kind, CaptureTarget::Kind::area);
        QCOMPARE(f.capture()->target.sourceRect, QRect(100, 482, 400, 300));
        QCOMPARE(f.capture()->target.outputSize, QSize(400, 300));
        f.recorder->cancel();
    }

    void choiceDuringTheCountdownIsIgnored()
    {
        Fixture f;
        f.recorder->open(QStringLiteral("sidebar"));
        f.recorder->chooseDisplay();
        f.clock.advance(1500);
        f.recorder->chooseWindow();
        f.recorder->pickerChose(0); // not choosing any more: ignored
        f.clock.advance(1500);
        QCOMPARE(f.captures.size(), 1);
        QCOMPARE(f.capture()->target.kind, CaptureTarget::Kind::display);
        f.recorder->cancel();
    }

    void devicesAreListedAndWatched()
    {
        Fixture f;
        f.devices->list = {device("Ann’s iPhone"), device("Studio", "iPad13,8"), device("IPAD mini")};
        f.recorder->open(QStringLiteral("sidebar"));
        QCOMPARE(f.recorder->devicesForView(),
                 (QVariantList{QVariantMap{{"id", "dev-Ann’s iPhone"}, {"name", "Ann’s iPhone"}, {"isPad", false}},
                               QVariantMap{{"id", "dev-Studio"}, {"name", "Studio"}, {"isPad", true}},
                               QVariantMap{{"id", "dev-IPAD mini"}, {"name", "IPAD mini"}, {"isPad", true}}}));
        QSignalSpy changes(f.recorder.get(), &ScreenRecorder::devicesChanged);
        f.devices->setDevices(f.devices->list); // the same list: no change
        QCOMPARE(changes.size(), 0);
        f.devices->setDevices({device("Ann’s iPhone")});
        QCOMPARE(changes.size(), 1);
        f.recorder->cancel();
    }

    void deviceChoiceByWhatIsConnected_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("undecided");
        QTest::addColumn<bool>("startsAtOnce");
        QTest::newRow("one, access decided") << 1 << false << true;
        QTest::newRow("one, access undecided") << 1 << true << false;
        QTest::newRow("none") << 0 << false << false;
        QTest::newRow("two") << 2 << false << false;
    }
    void deviceChoiceByWhatIsConnected()
    {
        QFETCH(int, count);
        QFETCH(bool, undecided);
        QFETCH(bool, startsAtOnce);
        Fixture f;
        for (int i = 0; i < count; ++i)
            f.devices->list.append(device(QStringLiteral("Phone %1").arg(i)));
        f.devices->accessState = undecided ? CaptureDeviceSource::Access::undetermined
                                           : CaptureDeviceSource::Access::granted;
        f.recorder->open(QStringLiteral("sidebar"));
        f.recorder->beginDeviceChoice();
        QCOMPARE(f.recorder->isChoosingDevice(), !startsAtOnce);
        QCOMPARE(f.recorder->phaseKind(), startsAtOnce ? Kind::Countdown : Kind::Choosing);
        if (startsAtOnce) {
            QVERIFY(!f.eventNames().contains("screen_recording_device_step"));
            QCOMPARE(f.devices->openedDevice, QStringLiteral("dev-Phone 0"));
        } else {
            QCOMPARE(f.events().last().first, QStringLiteral("screen_recording_device_step"));
            QCOMPARE(f.events().last().second,
                     (QVariantMap{{"device_count", count}, {"needs_camera_prompt", undecided}, {"mode", "device"}}));
        }
        f.recorder->cancel();
    }

    void chooserPollsUntilItCloses()
    {
        Fixture f;
        f.recorder->open(QStringLiteral("sidebar"));
        f.recorder->beginDeviceChoice();
        f.devices->list = {device("iPad")}; // plugged in without a notification
        f.clock.advance(1'499);
        QVERIFY(f.recorder->devices().isEmpty());
        f.clock.advance(1);
        QCOMPARE(f.recorder->devices().size(), 1);
        f.recorder->endDeviceChoice();
        QCOMPARE(f.recorder->mode(), QString());
        f.devices->list.clear();
        f.clock.advance(3'000);
        QCOMPARE(f.recorder->devices().size(), 1); // no poll after Back
        f.recorder->cancel();
    }

    void refusedDeviceAccessAlertsAndStaysChoosing()
    {
        Fixture f;
        f.devices->list = {device("iPhone")};
        f.devices->grants = false;
        f.recorder->open(QStringLiteral("sidebar"));
        f.recorder->chooseDevice(QStringLiteral("dev-iPhone"));
        QCOMPARE(f.recorder->phaseKind(), Kind::Choosing);
        QCOMPARE(f.events().last().second, (QVariantMap{{"reason", "camera_permission"}, {"mode", "device"}}));
        QCOMPARE(f.recorder->alerts()->title(), QStringLiteral("Vorla needs camera access to record your device"));
        QCOMPARE(f.recorder->alerts()->message(),
                 QStringLiteral("Linux treats a video capture adapter as a camera. Connect your iPhone or iPad through "
                                "a video capture adapter, make sure your account may use it (the “video” group), "
                                "then try again."));
        f.recorder->cancel();
    }

    void deviceRecordingIsKeptAsADeviceClip()
    {
        Fixture f;
        f.devices->list = {device("iPhone")};
        f.recorder->open(QStringLiteral("menu_bar"));
        f.recorder->chooseDevice(QStringLiteral("dev-iPhone"));
        f.clock.advance(3000);
        QCOMPARE(f.recorder->phaseKind(), Kind::Recording);
        f.clock.advance(1500);
        f.recorder->stopClicked();
        QCOMPARE(f.recorder->phaseKind(), Kind::Idle);
        QVERIFY(f.recorder->finished()->isDevice);
        QCOMPARE(f.recorder->finished()->mode, QStringLiteral("device"));
        QCOMPARE(f.recorder->finished()->seconds, 1.5);
        QCOMPARE(f.devices->closes, 1);
        QFile::remove(f.devices->recordingPath);
    }

    void unpluggedOrFailingDevice()
    {
        Fixture f;
        f.devices->list = {device("iPhone")};
        f.recorder->open(QStringLiteral("sidebar"));
        f.devices->list.clear(); // gone before the pick
        f.recorder->chooseDevice(QStringLiteral("dev-iPhone"));
        QCOMPARE(f.recorder->phaseKind(), Kind::Choosing);
        QVERIFY(f.recorder->devices().isEmpty());

        f.devices->list = {device("iPhone")};
        f.recorder->refreshDevices();
        f.devices->openFailure = QStringLiteral("Device or resource busy");
        f.recorder->chooseDevice(QStringLiteral("dev-iPhone"));
        QCOMPARE(f.recorder->phaseKind(), Kind::Idle);
        QCOMPARE(f.events().last().second, (QVariantMap{{"reason", "start_error"},
                                                        {"error_domain", "VorlaDeviceCapture"},
                                                        {"error_code", 2},
                                                        {"mode", "device"}}));
        QCOMPARE(f.recorder->alerts()->message(), QStringLiteral("Device or resource busy"));
    }
};

QTEST_MAIN(TestRecorder)
#include "tst_recorder.moc"
