// The recorder's measures and the capture child's wire form: movie sizes, the device preview,
// the area overlay's rules, the part of a screen cast an area keeps, the elapsed-time text,
// gst-launch argument lists and the reason read from the child's error output.
#include "AreaSelectionGeometry.h"
#include "CaptureSizing.h"
#include "GstCaptureBackend.h"
#include "RecordingBarModel.h"
#include "ScreenCastFraming.h"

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

    void screenCastArea_data()
    {
        QTest::addColumn<QRect>("monitor");
        QTest::addColumn<QRectF>("area");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QRect>("crop");
        QTest::addColumn<QSize>("movie");
        QTest::newRow("1×") << QRect(0, 0, 1920, 1080) << QRectF(100, 182, 400, 300) << 1.0 << QSize(1920, 1080)
                            << QRect(100, 182, 400, 300) << QSize(400, 300);
        QTest::newRow("right-hand monitor at 2×")
            << QRect(1920, 0, 1280, 720) << QRectF(2020, 100, 320.5, 200.25) << 2.0 << QSize(2560, 1440)
            << QRect(200, 200, 641, 401) << QSize(640, 400);
        QTest::newRow("1.5×") << QRect(0, 0, 1280, 800) << QRectF(10.4, 20, 100, 100) << 1.5 << QSize(1920, 1200)
                              << QRect(16, 30, 150, 150) << QSize(150, 150);
        QTest::newRow("drag past the monitor's edge") << QRect(0, 0, 1920, 1080) << QRectF(1800, 1000, 400, 300)
                                                      << 1.0 << QSize(1920, 1080) << QRect(1800, 1000, 120, 80)
                                                      << QSize(120, 80);
        QTest::newRow("monitor above") << QRect(0, -1080, 1920, 1080) << QRectF(10, -1070, 100, 50) << 1.0
                                       << QSize(1920, 1080) << QRect(10, 10, 100, 50) << QSize(100, 50);
    }
    void screenCastArea()
    {
        QFETCH(QRect, monitor);
        QFETCH(QRectF, area);
        QFETCH(qreal, scale);
        QFETCH(QSize, frame);
        QFETCH(QRect, crop);
        QFETCH(QSize, movie);
        const std::optional<CaptureTarget> target =
            ScreenCastFraming::area(ScreenCastSource{12, 47, {}, {}}, area, monitor, scale);
        QVERIFY(target);
        QCOMPARE(target->kind, CaptureTarget::Kind::area);
        QCOMPARE(target->screenCast->fd, 12);
        QCOMPARE(target->screenCast->nodeId, 47u);
        QCOMPARE(target->screenCast->frameSize, frame);
        QCOMPARE(target->screenCast->crop, crop);
        QCOMPARE(target->outputSize, movie);
    }

    void screenCastAreaOffTheMonitor_data()
    {
        QTest::addColumn<QRect>("monitor");
        QTest::newRow("another monitor") << QRect(1920, 0, 2560, 1440);
        QTest::newRow("no size told") << QRect(0, 0, 0, 0);
    }
    void screenCastAreaOffTheMonitor()
    {
        QFETCH(QRect, monitor);
        QVERIFY(!ScreenCastFraming::area(ScreenCastSource{12, 47, {}, {}}, QRectF(100, 100, 400, 300), monitor, 1.0));
    }

    void screenCastWhole_data()
    {
        QTest::addColumn<QSize>("stream");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QSize>("movie");
        QTest::newRow("monitor at 1×") << QSize(2560, 1440) << 1.0 << QSize(2560, 1440);
        QTest::newRow("monitor at 2×") << QSize(1920, 1080) << 2.0 << QSize(3840, 2160);
        QTest::newRow("5K monitor at 2×, cut to 3840") << QSize(2560, 1440) << 2.0 << QSize(3840, 2160);
        QTest::newRow("odd window") << QSize(1001, 701) << 1.0 << QSize(1000, 700);
        QTest::newRow("size not told: the stream's own") << QSize() << 2.0 << QSize();
    }
    void screenCastWhole()
    {
        QFETCH(QSize, stream);
        QFETCH(qreal, scale);
        QFETCH(QSize, movie);
        // A whole stream keeps its frame as it comes, whatever the source said before.
        const CaptureTarget target = ScreenCastFraming::whole(
            CaptureTarget::Kind::window, ScreenCastSource{12, 47, QSize(10, 10), QRect(1, 1, 2, 2)}, stream, scale);
        QCOMPARE(target.kind, CaptureTarget::Kind::window);
        QCOMPARE(target.screenCast->nodeId, 47u);
        QCOMPARE(target.screenCast->frameSize, QSize());
        QCOMPARE(target.screenCast->crop, QRect());
        QCOMPARE(target.outputSize, movie);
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

        const QString encoder = QStringLiteral(
            "! x264enc tune=zerolatency speed-preset=ultrafast ! h264parse ! qtmux "
            "reserved-max-duration=150000000000 reserved-moov-update-period=1000000000 ! filesink "
            "location=/tmp/vorla-recording-A.mov");
        const QString cast = QStringLiteral("-e pipewiresrc fd=12 path=47 do-timestamp=true keepalive-time=1000 "
                                            "! videorate ! video/x-raw,framerate=60/1 ! videoconvert ! videoscale ");
        QTest::newRow("screen cast, monitor")
            << CaptureTarget::ofScreenCast(CaptureTarget::Kind::display, {12, 47, {}, {}}, QSize(2560, 1440))
            << cast + "! video/x-raw,format=I420,width=2560,height=1440 " + encoder;
        QTest::newRow("screen cast, area")
            << CaptureTarget::ofScreenCast(CaptureTarget::Kind::area,
                                           {12, 47, QSize(2560, 1440), QRect(100, 182, 401, 300)}, QSize(400, 300))
            << cast
                   + "! video/x-raw,width=2560,height=1440 ! videocrop left=100 top=182 right=2059 bottom=958 "
                     "! videoconvert ! videoscale ! video/x-raw,format=I420,width=400,height=300 "
                   + encoder;
        QTest::newRow("screen cast, window of unknown size")
            << CaptureTarget::ofScreenCast(CaptureTarget::Kind::window, {7, 103, {}, {}}, QSize())
            << QString(cast).replace("fd=12 path=47", "fd=7 path=103") + "! video/x-raw,format=I420 " + encoder;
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
