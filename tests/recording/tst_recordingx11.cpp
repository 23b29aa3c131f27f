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
#include "X11WindowList.h"
#include "XvfbServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include <xcb/xcb.h>

#include <cstring>
#include <memory>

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

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A window of another program, as a window manager lists it: mapped, titled with the given
// properties, and in the root window's _NET_CLIENT_LIST.
struct ForeignWindows
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    QList<xcb_window_t> windows;

    ~ForeignWindows() { xcb_disconnect(connection); }

    xcb_window_t add(QSize size, const QList<QPair<xcb_atom_t, QByteArray>> &titles, xcb_atom_t type)
    {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        const xcb_window_t window = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, uint16_t(size.width()),
                          uint16_t(size.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        for (const auto &[property, text] : titles)
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, type, 8, uint32_t(text.size()),
                                text.constData());
        xcb_map_window(connection, window);
        windows.append(window);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, screen->root, atom(connection, "_NET_CLIENT_LIST"),
                            XCB_ATOM_WINDOW, 32, uint32_t(windows.size()), windows.constData());
        xcb_flush(connection);
        return window;
    }
};

} // namespace

class TestRecordingX11 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A program that names its window only the old way (WM_NAME, in Latin-1) is listed by that
    // name; the newer UTF-8 name wins where both are set.
    void windowListReadsLegacyTitles()
    {
        ForeignWindows foreign;
        QVERIFY(!xcb_connection_has_error(foreign.connection));
        const xcb_atom_t utf8 = atom(foreign.connection, "UTF8_STRING");
        const xcb_window_t legacy = foreign.add(QSize(300, 200), {{XCB_ATOM_WM_NAME, QByteArray("Caf\xe9 terminal")}},
                                                XCB_ATOM_STRING);
        const xcb_window_t modern = foreign.add(
            QSize(320, 240), {{atom(foreign.connection, "_NET_WM_NAME"), QByteArray("Éditeur")}}, utf8);
        const xcb_window_t both = foreign.add(QSize(200, 100), {{XCB_ATOM_WM_NAME, QByteArray("old")}}, XCB_ATOM_STRING);
        xcb_change_property(foreign.connection, XCB_PROP_MODE_REPLACE, both, atom(foreign.connection, "_NET_WM_NAME"), utf8,
                            8, 3, "new");
        xcb_flush(foreign.connection);

        QMap<quint32, QString> titles;
        for (const CaptureWindow &window : X11WindowList::clientWindows())
            titles.insert(window.id, window.title);
        QCOMPARE(titles, (QMap<quint32, QString>{{legacy, QStringLiteral("Café terminal")},
                                                 {modern, QStringLiteral("Éditeur")},
                                                 {both, QStringLiteral("new")}}));
    }

    void recordsAnAreaAsH264QuickTime()
    {
        ScreenRecorder recorder(realServices());
        recorder.open(QStringLiteral("sidebar"));
        recorder.setMode(QStringLiteral("area"));
        recorder.areaSelected(QRectF(100, 80, 320, 240), QGuiApplication::primaryScreen());
        QTRY_COMPARE_WITH_TIMEOUT(recorder.phaseKind(), RecorderPhase::Kind::Recording, 15'000);
        QTest::qWait(2'000);
        recorder.stopClicked();
        QTRY_COMPARE_WITH_TIMEOUT(recorder.phaseKind(), RecorderPhase::Kind::Idle, 15'000);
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
        QTRY_COMPARE_WITH_TIMEOUT(recorder.phaseKind(), RecorderPhase::Kind::Recording, 15'000);
        const QDir recordings(RecordingFolder::path());
        const QStringList before = recordings.entryList({QStringLiteral("vorla-recording-*.mov")});
        QCOMPARE(before.size(), 1);
        recorder.cancel();
        QTRY_COMPARE_WITH_TIMEOUT(recorder.phaseKind(), RecorderPhase::Kind::Idle, 15'000);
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
        QTRY_COMPARE_WITH_TIMEOUT(recorder.phaseKind(), RecorderPhase::Kind::Idle, 10'000);
        qputenv("PATH", path);
        QCOMPARE(recorder.alerts()->title(), QStringLiteral("Couldn’t start recording"));
        QCOMPARE(recorder.alerts()->message(),
                 QStringLiteral("gst-launch-1.0 couldn’t be run. Install GStreamer’s tools and plug-ins."));
    }
};

int main(int argc, char *argv[])
{
    XvfbServer xvfb({QSize(1024, 768)});
    if (!xvfb.startForApplication())
        return 1;
    QGuiApplication app(argc, argv);
    // Each test's own temporary folder, so the files it finds are its own.
    QTemporaryDir temp;
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    TestRecordingX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recordingx11.moc"
