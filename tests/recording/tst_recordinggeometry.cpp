// The recorder's measures and the capture child's wire form: movie sizes, the device preview,
// the area overlay's rules, the elapsed-time text, gst-launch argument lists and the reason
// read from the child's error output.
#include "AreaSelectionGeometry.h"
#include "CaptureSizing.h"
#include "GstCaptureBackend.h"
#include "RecordingBarModel.h"

#include <QTest>

class TestRecordingGeometry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void movieSize_data()
    {
        QTest::addColumn<QSizeF>("points");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QSize>("pixels");
        QTest::newRow("1440 × 900 at 2") << QSizeF(1440, 900) << 2.0 << QSize(2880, 1800);
        QTest::newRow("3008 × 1692 at 2, capped") << QSizeF(3008, 1692) << 2.0 << QSize(3840, 2160);
        QTest::newRow("area 100.3 × 41 at 2") << QSizeF(100.3, 41) << 2.0 << QSize(200, 82);
        QTest::newRow("odd sides lose a pixel") << QSizeF(1001, 701) << 1.0 << QSize(1000, 700);
        QTest::newRow("tiny sides become 2") << QSizeF(1, 0.5) << 2.0 << QSize(2, 2);
    }
    void movieSize()
    {
        QFETCH(QSizeF, points);
        QFETCH(qreal, scale);
        QFETCH(QSize, pixels);
        QCOMPARE(CaptureSizing::pixelSize(points, scale), pixels);
    }

    void previewSize_data()
    {
        QTest::addColumn<QSize>("format");
        QTest::addColumn<QSize>("preview");
        QTest::newRow("portrait phone") << QSize(1170, 2532) << QSize(259, 560);
        QTest::newRow("landscape adapter") << QSize(1920, 1080) << QSize(560, 315);
        QTest::newRow("square") << QSize(600, 600) << QSize(560, 560);
        QTest::newRow("unknown") << QSize() << QSize(258, 560);
    }
    void previewSize()
    {
        QFETCH(QSize, format);
        QFETCH(QSize, preview);
        QCOMPARE(CaptureSizing::previewSize(format), preview);
    }

    void rootPixels_data()
    {
        QTest::addColumn<QRectF>("area");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QRect>("pixels");
        QTest::newRow("first screen") << QRectF(100, 482, 400, 300) << QRect(0, 0, 1512, 982) << 1.0
                                      << QRect(100, 482, 400, 300);
        QTest::newRow("second screen") << QRectF(10, 20, 300, 200) << QRect(1920, 0, 1280, 1024) << 1.0
                                       << QRect(1930, 20, 300, 200);
        QTest::newRow("scaled") << QRectF(10.5, 20, 100.3, 41) << QRect(0, 0, 1440, 900) << 2.0
                                << QRect(21, 40, 201, 82);
    }
    void rootPixels()
    {
        QFETCH(QRectF, area);
        QFETCH(QRect, screen);
        QFETCH(qreal, scale);
        QFETCH(QRect, pixels);
        QCOMPARE(CaptureSizing::rootPixels(area, screen, scale), pixels);
    }

    void areaSelection_data()
    {
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QRectF>("selection");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("label");
        QTest::newRow("up and left") << QPointF(700, 500) << QPointF(59.3, 99.8) << QRectF(59.3, 99.8, 640.7, 400.2)
                                     << true << "640 × 400";
        QTest::newRow("down and right") << QPointF(59.3, 99.8) << QPointF(700, 500)
                                        << QRectF(59.3, 99.8, 640.7, 400.2) << true << "640 × 400";
        QTest::newRow("40 × 40") << QPointF(0, 0) << QPointF(40, 40) << QRectF(0, 0, 40, 40) << true << "40 × 40";
        QTest::newRow("39.9 wide") << QPointF(0, 0) << QPointF(39.9, 100) << QRectF(0, 0, 39.9, 100) << false
                                   << "39 × 100";
        QTest::newRow("39.9 high") << QPointF(0, 0) << QPointF(100, 39.9) << QRectF(0, 0, 100, 39.9) << false
                                   << "100 × 39";
        QTest::newRow("past the edge") << QPointF(10, 10) << QPointF(-50, 2000) << QRectF(-50, 10, 60, 1990) << true
                                       << "60 × 1990";
    }
    void areaSelection()
    {
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(QRectF, selection);
        QFETCH(bool, accepted);
        QFETCH(QString, label);
        const QRectF dragged = AreaSelectionGeometry::selection(from, to);
        QCOMPARE(dragged.topLeft(), selection.topLeft());
        QVERIFY(qFuzzyCompare(dragged.width(), selection.width()));
        QVERIFY(qFuzzyCompare(dragged.height(), selection.height()));
        QCOMPARE(AreaSelectionGeometry::accepts(dragged), accepted);
        QCOMPARE(AreaSelectionGeometry::sizeLabel(dragged), label);
    }

    void areaOnItsScreen_data()
    {
        QTest::addColumn<QRectF>("selection");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRectF>("source");
        QTest::newRow("screen at the origin") << QRectF(100, 482, 400, 300) << QRect(0, 0, 1512, 982)
                                              << QRectF(100, 482, 400, 300);
        QTest::newRow("screen to the left, lower") << QRectF(-1800, 400, 400, 300) << QRect(-1920, 300, 1920, 1080)
                                                   << QRectF(120, 100, 400, 300);
    }
    void areaOnItsScreen()
    {
        QFETCH(QRectF, selection);
        QFETCH(QRect, screen);
        QFETCH(QRectF, source);
        QCOMPARE(AreaSelectionGeometry::sourceRect(selection, screen), source);
        QCOMPARE(AreaSelectionGeometry::outlineFrame(selection), selection.adjusted(-4, -4, 4, 4));
    }

    void elapsedText_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("75.9 s") << qint64(75'900) << "1:15";
        QTest::newRow("start") << qint64(0) << "0:00";
        QTest::newRow("9.99 s") << qint64(9'990) << "0:09";
        QTest::newRow("limit") << qint64(120'000) << "2:00";
        QTest::newRow("start in the future") << qint64(-3'000) << "0:00";
    }
    void elapsedText()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        const QDateTime started(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);
        QCOMPARE(RecordingBarModel::elapsedText(started, started.addMSecs(ms)), text);
    }

    void pipelineArguments_data()
    {
        const QString tail = QStringLiteral(
            "! video/x-raw,framerate=60/1 ! videoconvert ! videoscale ! video/x-raw,format=I420,width=%1,height=%2 "
            "! x264enc tune=zerolatency speed-preset=ultrafast ! h264parse ! qtmux "
            "reserved-max-duration=150000000000 reserved-moov-update-period=1000000000 ! filesink "
            "location=/tmp/vorla-recording-A.mov");
        QTest::addColumn<CaptureTarget>("target");
        QTest::addColumn<QString>("arguments");
        QTest::newRow("display") << CaptureTarget::region(CaptureTarget::Kind::display, QRect(0, 0, 1920, 1080),
                                                          QSize(1920, 1080))
                                 << "-e ximagesrc use-damage=false startx=0 starty=0 endx=1919 endy=1079 "
                                        + tail.arg(1920).arg(1080);
        QTest::newRow("area") << CaptureTarget::region(CaptureTarget::Kind::area, QRect(100, 482, 401, 300),
                                                       QSize(400, 300))
                              << "-e ximagesrc use-damage=false startx=100 starty=482 endx=500 endy=781 "
                                     + tail.arg(400).arg(300);
        QTest::newRow("window") << CaptureTarget::ofWindow(0x2a00005, QSize(1000, 700))
                                << "-e ximagesrc use-damage=false xid=44040197 " + tail.arg(1000).arg(700);
    }
    void pipelineArguments()
    {
        QFETCH(CaptureTarget, target);
        QFETCH(QString, arguments);
        QCOMPARE(GstCaptureBackend::program(), QStringLiteral("gst-launch-1.0"));
        QCOMPARE(GstCaptureBackend::arguments(target, QStringLiteral("/tmp/vorla-recording-A.mov")),
                 arguments.split(QLatin1Char(' ')));
    }

    void reasonFromErrorOutput_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QString>("reason");
        QTest::newRow("element error") << QByteArray("Setting pipeline to PAUSED ...\n"
                                                     "ERROR: from element /GstPipeline:pipeline0/GstXImageSrc:"
                                                     "ximagesrc0: Could not open X display for capturing\n"
                                                     "Additional debug info:\n"
                                                     "../sys/ximage/gstximagesrc.c(194): gst_ximage_src_open ()\n")
                                       << "Could not open X display for capturing";
        QTest::newRow("no element") << QByteArray("WARNING: erroneous pipeline: no element \"h264parse\"\n")
                                    << "WARNING: erroneous pipeline: no element \"h264parse\"";
        QTest::newRow("nothing") << QByteArray("\n\n") << "";
        QTest::newRow("long line cut") << QByteArray("ERROR: ") + QByteArray(300, 'x')
                                       << QString(159, QLatin1Char('x')) + QChar(0x2026);
    }
    void reasonFromErrorOutput()
    {
        QFETCH(QByteArray, output);
        QFETCH(QString, reason);
        QCOMPARE(GstCaptureBackend::reasonFrom(output), reason);
    }
};

QTEST_MAIN(TestRecordingGeometry)
#include "tst_recordinggeometry.moc"
