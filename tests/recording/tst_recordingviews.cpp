// The recording bar in each of its rows, the area overlay, the picker and the outline load
// offscreen without a QML warning and show the recorder's state; a drag on the overlay reaches
// the recorder as the area of its screen.
#include "PageSnapshot.h"
#include "RecorderFixture.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTest>

using namespace RecorderTest;
using Phase = RecorderPhase::Kind;

namespace {

QString text(PageSnapshot &snapshot, const QString &objectName)
{
    QQuickItem *item = snapshot.item(objectName);
    return item ? item->property("text").toString() : QStringLiteral("<no %1>").arg(objectName);
}

// Opens the recorder and walks it to the bar's `state`: "mode…", "device…", "countdown"
// (2 s left), "recording" (for 75.9 s) or "saving".
void bringBarTo(Fixture &f, const QString &state)
{
    f.recorder->open(QStringLiteral("sidebar"));
    if (state.startsWith(QLatin1String("device")))
        f.recorder->beginDeviceChoice();
    if (state == QLatin1String("countdown") || state == QLatin1String("recording")
        || state == QLatin1String("saving")) {
        f.recorder->chooseDisplay();
        f.clock.advance(state == QLatin1String("countdown") ? 1000 : 3000);
    }
    if (state == QLatin1String("recording") || state == QLatin1String("saving")) {
        f.capture()->reportStarted();
        f.clock.advance(75'900);
    }
    if (state == QLatin1String("saving"))
        f.recorder->stop();
}

} // namespace

class TestRecordingViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void barRows_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QList<CaptureDevice>>("devices");
        QTest::addColumn<bool>("undecided");
        QTest::addColumn<QString>("visibleRow");
        QTest::addColumn<QStringList>("texts"); // objectName=text pairs
        QTest::newRow("mode") << "mode" << QList<CaptureDevice>{} << false << "modeRow"
                              << QStringList{"deviceButton=iPhone"};
        QTest::newRow("mode, iPads only") << "mode-ipad" << QList<CaptureDevice>{device("Studio iPad")} << false
                                          << "modeRow" << QStringList{"deviceButton=iPad"};
        QTest::newRow("mode, iPad and iPhone")
            << "mode-mixed" << QList<CaptureDevice>{device("Studio iPad"), device("Ann’s iPhone")} << false << "modeRow"
            << QStringList{"deviceButton=iPhone"};
        QTest::newRow("device, none") << "device-none" << QList<CaptureDevice>{} << false << "deviceRow"
                                      << QStringList{"deviceTitle=Plug in your iPhone or iPad",
                                                     "deviceSubtitle=Connect your iPhone or iPad through a video "
                                                     "capture adapter. Unlock it."};
        QTest::newRow("device, one undecided")
            << "device-one" << QList<CaptureDevice>{device("Studio iPad")} << true << "deviceRow"
            << QStringList{"deviceTitle=Studio iPad",
                           "deviceSubtitle=Your system asks for camera access next. That’s how Vorla sees the screen.",
                           "recordDeviceButton=Record"};
        QTest::newRow("device, iPad and iPhone")
            << "device-many" << QList<CaptureDevice>{device("Studio iPad"), device("Ann’s iPhone")} << false
            << "deviceRow"
            << QStringList{"deviceTitle=Choose a device", "deviceSubtitle=Keep it unlocked while you record."};
        QTest::newRow("countdown") << "countdown" << QList<CaptureDevice>{} << false << "countdownRow"
                                   << QStringList{"countdownValue=2"};
        QTest::newRow("recording") << "recording" << QList<CaptureDevice>{} << false << "recordingRow"
                                   << QStringList{"elapsedText=1:15"};
        QTest::newRow("saving") << "saving" << QList<CaptureDevice>{} << false << "savingRow" << QStringList{};
    }
    void barRows()
    {
        QFETCH(QString, state);
        QFETCH(QList<CaptureDevice>, devices);
        QFETCH(bool, undecided);
        QFETCH(QString, visibleRow);
        QFETCH(QStringList, texts);
        Fixture f;
        f.devices->list = devices;
        f.devices->accessState = undecided ? CaptureDeviceSource::Access::undetermined
                                           : CaptureDeviceSource::Access::granted;
        bringBarTo(f, state);

        PageSnapshot snapshot(QStringLiteral("recording"));
        QVERIFY2(snapshot.load(QStringLiteral("Vorla.Recording"), QStringLiteral("RecordingBar"),
                               {{QStringLiteral("recorder"), QVariant::fromValue(f.recorder.get())}}, QSize(430, 78)),
                 qPrintable(snapshot.failure()));
        if (state == QLatin1String("recording")) {
            QQuickItem *bar = snapshot.item(QStringLiteral("recordingBar"));
            QObject *model = bar->property("model").value<QObject *>();
            QTRY_COMPARE(model->property("elapsedText").toString(), QStringLiteral("1:15"));
        }
        for (const QString row : {"modeRow", "deviceRow", "countdownRow", "recordingRow", "savingRow"})
            QCOMPARE(snapshot.item(row)->isVisible(), row == visibleRow);
        for (const QString &pair : texts) {
            const QString name = pair.section(QLatin1Char('='), 0, 0);
            QCOMPARE(text(snapshot, name), pair.section(QLatin1Char('='), 1));
        }
        if (state == QLatin1String("device-many"))
            QCOMPARE(snapshot.item(QStringLiteral("deviceGlyph"))->property("name").toString(), QStringLiteral("ipad"));
        QVERIFY2(snapshot.write(QStringLiteral("RecordingBar"), state), qPrintable(snapshot.failure()));
        f.recorder->cancel();
        if (f.capture())
            f.capture()->reportEnded(true);
    }

    // Esc leaves the bar's first rows and the countdown; Return records the only device or
    // stops a recording. Neither key does anything in the other rows.
    void barKeys_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("deviceCount");
        QTest::addColumn<int>("key");
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<bool>("choosingDevice");
        QTest::newRow("mode, Esc") << "mode" << 0 << int(Qt::Key_Escape) << Phase::Idle << false;
        QTest::newRow("mode, Return") << "mode" << 0 << int(Qt::Key_Return) << Phase::Choosing << false;
        QTest::newRow("device, Esc") << "device" << 1 << int(Qt::Key_Escape) << Phase::Choosing << false;
        QTest::newRow("device, one, Return") << "device" << 1 << int(Qt::Key_Return) << Phase::Countdown << false;
        QTest::newRow("device, two, Return") << "device" << 2 << int(Qt::Key_Return) << Phase::Choosing << true;
        QTest::newRow("countdown, Esc") << "countdown" << 0 << int(Qt::Key_Escape) << Phase::Idle << false;
        QTest::newRow("countdown, Return") << "countdown" << 0 << int(Qt::Key_Return) << Phase::Countdown << false;
        QTest::newRow("recording, Return") << "recording" << 0 << int(Qt::Key_Return) << Phase::Saving << false;
        QTest::newRow("recording, Esc") << "recording" << 0 << int(Qt::Key_Escape) << Phase::Recording << false;
    }
    void barKeys()
    {
        QFETCH(QString, state);
        QFETCH(int, deviceCount);
        QFETCH(int, key);
        QFETCH(Phase, phase);
        QFETCH(bool, choosingDevice);
        Fixture f;
        for (const QString name : {"Studio iPad", "Ann’s iPhone"}) {
            if (f.devices->list.size() < deviceCount)
                f.devices->list.append(device(name));
        }
        // Undecided camera access keeps the device row up for a single device too.
        f.devices->accessState = CaptureDeviceSource::Access::undetermined;
        bringBarTo(f, state);
        PageSnapshot snapshot(QStringLiteral("recording"));
        QVERIFY2(snapshot.load(QStringLiteral("Vorla.Recording"), QStringLiteral("RecordingBar"),
                               {{QStringLiteral("recorder"), QVariant::fromValue(f.recorder.get())}}, QSize(430, 78)),
                 qPrintable(snapshot.failure()));
        QTest::keyClick(snapshot.window(), Qt::Key(key));
        QCOMPARE(f.recorder->phaseKind(), phase);
        QCOMPARE(f.recorder->isChoosingDevice(), choosingDevice);
        f.recorder->cancel();
        if (f.capture())
            f.capture()->reportEnded(true);
    }

    void longerDeviceHintAfterTenSeconds()
    {
        Fixture f;
        f.recorder->open(QStringLiteral("sidebar"));
        f.recorder->beginDeviceChoice();
        PageSnapshot snapshot(QStringLiteral("recording"));
        QVERIFY2(snapshot.load(QStringLiteral("Vorla.Recording"), QStringLiteral("RecordingBar"),
                               {{QStringLiteral("recorder"), QVariant::fromValue(f.recorder.get())}}, QSize(430, 78)),
                 qPrintable(snapshot.failure()));
        const QString shortHint = QStringLiteral("Connect your iPhone or iPad through a video capture adapter. Unlock it.");
        const QString longHint =
            QStringLiteral("Not showing up? Unlock it, then unplug the video capture adapter and plug it in again.");
        f.clock.advance(9'999);
        QCOMPARE(text(snapshot, QStringLiteral("deviceSubtitle")), shortHint);
        f.clock.advance(1);
        QCOMPARE(text(snapshot, QStringLiteral("deviceSubtitle")), longHint);
        QVERIFY2(snapshot.write(QStringLiteral("RecordingBar"), QStringLiteral("device-none-long")),
                 qPrintable(snapshot.failure()));

        // A device shows up: the hint for it at once; gone again: the short hint, the long one
        // 10 s later.
        f.devices->setDevices({device("Ann’s iPhone")});
        QCOMPARE(text(snapshot, QStringLiteral("deviceSubtitle")), QStringLiteral("Keep it unlocked while you record."));
        f.devices->setDevices({});
        QCOMPARE(text(snapshot, QStringLiteral("deviceSubtitle")), shortHint);
        f.clock.advance(10'000);
        QCOMPARE(text(snapshot, QStringLiteral("deviceSubtitle")), longHint);
        f.recorder->cancel();
    }

    void areaOverlayDragReachesTheRecorder()
    {
        Fixture f;
        f.recorder->open(QStringLiteral("sidebar"));
        f.recorder->setMode(QStringLiteral("area"));
        QImage frozen(800, 600, QImage::Format_RGB32);
        frozen.fill(QColor(0x3a, 0x6e, 0xa5));
        PageSnapshot snapshot(QStringLiteral("recording"));
        QVERIFY2(snapshot.load(QStringLiteral("Vorla.Recording"), QStringLiteral("AreaSelectionView"),
                               {{QStringLiteral("recorder"), QVariant::fromValue(f.recorder.get())},
                                {QStringLiteral("screenGeometry"), QRect(0, 0, 800, 600)},
                                {QStringLiteral("frozenImage"), frozen}},
                               QSize(800, 600)),
                 qPrintable(snapshot.failure()));
        QVERIFY(snapshot.item(QStringLiteral("areaHint"))->isVisible());
        QVERIFY2(snapshot.write(QStringLiteral("AreaSelectionView"), QStringLiteral("hint")),
                 qPrintable(snapshot.failure()));

        QQuickWindow *window = snapshot.window();
        // Too narrow: dropped, the hint comes back.
        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(300, 300));
        QTest::mouseMove(window, QPoint(339, 400));
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(339, 400));
        QVERIFY(snapshot.item(QStringLiteral("areaHint"))->isVisible());

        // Dragged up and left; shown with its size below it before the release.
        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(500, 482));
        QTest::mouseMove(window, QPoint(300, 300));
        QTest::mouseMove(window, QPoint(100, 182));
        QCOMPARE(text(snapshot, QStringLiteral("areaSizeLabel")), QStringLiteral("400 × 300"));
        QQuickItem *pill = snapshot.item(QStringLiteral("areaSizePill"));
        QCOMPARE(QPointF(pill->x(), pill->y()), QPointF(100, 182 + 300 + 4));
        QVERIFY2(snapshot.write(QStringLiteral("AreaSelectionView"), QStringLiteral("selection")),
                 qPrintable(snapshot.failure()));
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(100, 182));
        QCOMPARE(f.recorder->phaseKind(), Phase::Countdown);
        f.clock.advance(3000);
        QCOMPARE(f.capture()->target.kind, CaptureTarget::Kind::area);
        QCOMPARE(f.capture()->target.sourceRect, QRect(100, 182, 400, 300));
        f.recorder->cancel();
    }

    // A desktop that gave the overlay less than its screen (a bar left visible, a tiled window)
    // squeezes the screen's picture into it: the area chosen on the picture is that part of the
    // screen, not the view's own coordinates moved to the screen's corner.
    void areaOnAnOverlaySmallerThanItsScreen()
    {
        Fixture f;
        f.recorder->open(QStringLiteral("sidebar"));
        f.recorder->setMode(QStringLiteral("area"));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QImage frozen(screen.size(), QImage::Format_RGB32);
        frozen.fill(QColor(0x3a, 0x6e, 0xa5));
        PageSnapshot snapshot(QStringLiteral("recording"));
        QVERIFY2(snapshot.load(QStringLiteral("Vorla.Recording"), QStringLiteral("AreaSelectionView"),
                               {{QStringLiteral("recorder"), QVariant::fromValue(f.recorder.get())},
                                {QStringLiteral("screenGeometry"), screen},
                                {QStringLiteral("frozenImage"), frozen}},
                               screen.size() / 2),
                 qPrintable(snapshot.failure()));
        QQuickWindow *window = snapshot.window();
        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(50, 91));
        QTest::mouseMove(window, QPoint(150, 166));
        QTest::mouseMove(window, QPoint(250, 241));
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(250, 241));
        QCOMPARE(f.recorder->phaseKind(), Phase::Countdown);
        f.clock.advance(3000);
        QCOMPARE(f.capture()->target.sourceRect, QRect(100, 182, 400, 300));
        f.recorder->cancel();
    }

    void pickerListsTheWindows()
    {
        Fixture f;
        f.recorder->open(QStringLiteral("sidebar"));
        f.recorder->chooseWindow();
        PageSnapshot snapshot(QStringLiteral("recording"));
        QVERIFY2(snapshot.load(QStringLiteral("Vorla.Recording"), QStringLiteral("RecordingPickerWindow"),
                               {{QStringLiteral("recorder"), QVariant::fromValue(f.recorder.get())},
                                {QStringLiteral("title"), QStringLiteral("Choose a window to record")}}),
                 qPrintable(snapshot.failure()));
        QCOMPARE(snapshot.item(QStringLiteral("pickerList"))->property("count").toInt(), 1);
        QVERIFY2(snapshot.write(QStringLiteral("RecordingPickerWindow"), QStringLiteral("windows")),
                 qPrintable(snapshot.failure()));
        f.recorder->cancel();
    }

    void panelWindowsLoad_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariantMap>("properties");
        QTest::addColumn<QSize>("size");
        QTest::newRow("bar") << "RecordingBarWindow" << QVariantMap{{"recorder", true}} << QSize();
        QTest::newRow("outline") << "AreaOutlineWindow" << QVariantMap{} << QSize(408, 308);
        QTest::newRow("device preview") << "DevicePreviewWindow" << QVariantMap{{"title", "Ann’s iPhone"}}
                                        << QSize(259, 560);
    }
    void panelWindowsLoad()
    {
        QFETCH(QString, type);
        QFETCH(QVariantMap, properties);
        QFETCH(QSize, size);
        Fixture f;
        f.recorder->open(QStringLiteral("sidebar"));
        if (properties.contains(QStringLiteral("recorder")))
            properties.insert(QStringLiteral("recorder"), QVariant::fromValue(f.recorder.get()));
        PageSnapshot snapshot(QStringLiteral("recording"));
        QVERIFY2(snapshot.load(QStringLiteral("Vorla.Recording"), type, properties, size),
                 qPrintable(snapshot.failure()));
        QVERIFY2(snapshot.write(type, QStringLiteral("default")), qPrintable(snapshot.failure()));
        if (type == QLatin1String("RecordingBarWindow"))
            QCOMPARE(snapshot.window()->size(), QSize(430, 78));
        f.recorder->cancel();
    }
};

QTEST_MAIN(TestRecordingViews)
#include "tst_recordingviews.moc"
