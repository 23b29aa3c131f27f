// A real recording against a real X server (a virtual one started for the test): an area of the
// screen recorded for 2 s with the capture program becomes a QuickTime movie of H.264 video at
// the area's size, published as the recorder's result; a missing capture program is reported.
#include "Analytics.h"
#include "Clock.h"
#include "GstCaptureBackend.h"
#include "AlertPresenter.h"
#include "FilePermissions.h"
#include "RecordingAnalyticsClient.h"
#include "RecordingFolder.h"
#include "ScreenRecorder.h"
#include "XvfbServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

namespace {

RecorderServices realServices()
{
    RecorderServices services;
    services.clock = Clock::system();
    services.makeCapture = [] { return std::make_unique<GstCaptureBackend>(); };
    services.access = CaptureAccess(QStringLiteral("xcb"), QStringLiteral("x11"));
    services.showsPanels = false;
    return services;
}

QString discover(const QString &path)
{
    QProcess discoverer;
    discoverer.start(QStringLiteral("gst-discoverer-1.0"), {path});
    discoverer.waitForFinished(20'000);
    return QString::fromUtf8(discoverer.readAllStandardOutput());
}

} // namespace

class TestRecordingX11 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recordsAnAreaAsH264QuickTime()
    {
        ScreenRecorder recorder(realServices());
        recorder.open(QStringLiteral("sidebar"));
        recorder.setMode(QStringLiteral("area"));
        recorder.areaSelected(QRectF(100, 80, 320, 240), QGuiApplication::primaryScreen());
        QTRY_COMPARE_WITH_TIMEOUT(recorder.phaseName(), QStringLiteral("recording"), 15'000);
        QTest::qWait(2'000);
        recorder.stopClicked();
        QTRY_COMPARE_WITH_TIMEOUT(recorder.phaseName(), QStringLiteral("idle"), 15'000);
        QVERIFY(recorder.finished().has_value());
        const QString path = recorder.finished()->url.toLocalFile();
        QVERIFY(QFile::exists(path));
        // The capture program wrote into the file made for it: still the user's alone.
        QCOMPARE(fileMode(path), 0600);
        QVERIFY(recorder.finished()->seconds >= 2.0);

        const QString report = discover(path);
        QVERIFY2(report.contains(QLatin1String("container #0: Quicktime")), qPrintable(report));
        QVERIFY2(QRegularExpression(QStringLiteral("video #\\d+: H\\.264")).match(report).hasMatch(), qPrintable(report));
        QVERIFY2(report.contains(QLatin1String("Width: 320")), qPrintable(report));
        QVERIFY2(report.contains(QLatin1String("Height: 240")), qPrintable(report));
        const QRegularExpressionMatch duration =
            QRegularExpression(QStringLiteral("Duration: 0:00:(\\d+\\.\\d+)")).match(report);
        QVERIFY2(duration.hasMatch() && duration.captured(1).toDouble() >= 1.5, qPrintable(report));
        QFile::remove(path);
    }

    void discardedRecordingLeavesNoFile()
    {
        ScreenRecorder recorder(realServices());
        recorder.open(QStringLiteral("sidebar"));
        recorder.chooseDisplay();
        QTRY_COMPARE_WITH_TIMEOUT(recorder.phaseName(), QStringLiteral("recording"), 15'000);
        const QDir recordings(RecordingFolder::path());
        const QStringList before = recordings.entryList({QStringLiteral("vorla-recording-*.mov")});
        QCOMPARE(before.size(), 1);
        recorder.cancel();
        QTRY_COMPARE_WITH_TIMEOUT(recorder.phaseName(), QStringLiteral("idle"), 15'000);
        QTRY_VERIFY_WITH_TIMEOUT(recordings.entryList({QStringLiteral("vorla-recording-*.mov")}).isEmpty(), 5'000);
        QVERIFY(!recorder.finished().has_value());
    }

    void missingCaptureProgramIsReported()
    {
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", "/nonexistent");
        ScreenRecorder recorder(realServices());
        recorder.open(QStringLiteral("sidebar"));
        recorder.chooseDisplay();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Recording failed")));
        QTRY_COMPARE_WITH_TIMEOUT(recorder.phaseName(), QStringLiteral("idle"), 10'000);
        qputenv("PATH", path);
        QCOMPARE(recorder.alerts()->title(), QStringLiteral("Couldn’t start recording"));
        QCOMPARE(recorder.alerts()->message(),
                 QStringLiteral("gst-launch-1.0 couldn’t be run. Install GStreamer’s tools and plug-ins."));
    }
};

int main(int argc, char *argv[])
{
    XvfbServer xvfb({QSize(1024, 768)});
    if (!xvfb.start()) {
        qCritical("No X server for the test: %s", qPrintable(xvfb.failure()));
        return 1;
    }
    xvfb.useForApplication();
    QGuiApplication app(argc, argv);
    // Each test's own temporary folder, so the files it finds are its own.
    QTemporaryDir temp;
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    TestRecordingX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recordingx11.moc"
