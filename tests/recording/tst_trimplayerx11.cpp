// The trim sheet's player on the media framework, drawing a real clip into the sheet's video
// views on a virtual X server (frames reach a view only where it is really drawn). The sheet's
// steps come and go while the clip is loaded, playing or paused, and the media framework has
// nothing to complain about.
#include "GLibCriticals.h"
#include "MediaPlayerPort.h"
#include "WarningGuard.h"
#include "XvfbServer.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QVideoFrame>
#include <QVideoSink>

#include <memory>

namespace {

// A 2 s, 320 × 240 H.264 clip in a QuickTime file, as the recorder writes one.
QString makeTrimPlayerClip(const QString &folder)
{
    const QString path = folder + QStringLiteral("/clip.mov");
    QProcess maker;
    maker.start(QStandardPaths::findExecutable(QStringLiteral("ffmpeg")),
                {"-nostdin", "-v", "error", "-f", "lavfi", "-i", "testsrc=duration=2:size=320x240:rate=30", "-c:v",
                 "libx264", "-pix_fmt", "yuv420p", path});
    if (!maker.waitForFinished(60'000) || maker.exitCode() != 0 || QFileInfo(path).size() == 0)
        return {};
    return path;
}

// One step's picture in the sheet's window, attached to the player as the step views do
// (VideoOutput's Component.onCompleted / onDestruction).
class StepPicture
{
public:
    StepPicture(QQmlEngine &engine, QQuickWindow &window, MediaPlayerPort &player)
        : m_player(player)
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport QtMultimedia\nVideoOutput { width: 320; height: 240 }", QUrl());
        m_item.reset(qobject_cast<QQuickItem *>(component.create()));
        if (!m_item)
            return;
        m_item->setParentItem(window.contentItem());
        m_player.setVideoOutput(m_item.get());
    }

    ~StepPicture()
    {
        m_player.setVideoOutput(nullptr);
    }

    QVideoSink *sink() const
    {
        return m_item ? m_item->property("videoSink").value<QVideoSink *>() : nullptr;
    }

private:
    MediaPlayerPort &m_player;
    std::unique_ptr<QQuickItem> m_item;
};

} // namespace

class TestTrimPlayerX11 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty(),
                 "ffmpeg is needed (scripts/packages.txt)");
        m_clip = makeTrimPlayerClip(m_folder.path());
        QVERIFY(!m_clip.isEmpty());
        GLibCriticals::watch();
    }

    void init()
    {
        failOnUnexpectedWarnings();
    }

    // The sheet loads the clip paused: the trim step shows its first frame before Play, and a
    // step that comes later shows the paused frame at once.
    void pausedClipShowsAFrame()
    {
        QQmlEngine engine;
        QQuickWindow window;
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        MediaPlayerPort player;
        auto trim = std::make_unique<StepPicture>(engine, window, player);
        QVERIFY(trim->sink());
        player.load(QUrl::fromLocalFile(m_clip));
        player.pause();
        QTRY_VERIFY_WITH_TIMEOUT(trim->sink()->videoFrame().isValid(), 20'000);
        trim.reset();
        const StepPicture upload(engine, window, player);
        QVERIFY(upload.sink()->videoFrame().isValid());
        QCOMPARE(upload.sink()->videoFrame().size(), QSize(320, 240));
    }

    // Trim (the clip shows and plays), Next to the details step (no picture), Next to the
    // upload step (the clip again, playing or paused), the upload ends and the sheet closes.
    void stepsComeAndGoQuietly_data()
    {
        QTest::addColumn<bool>("playingOnNext");
        QTest::newRow("playing") << true;
        QTest::newRow("paused") << false;
    }

    void stepsComeAndGoQuietly()
    {
        QFETCH(bool, playingOnNext);
        GLibCriticals::take();
        QQmlEngine engine;
        QQuickWindow window;
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        {
            MediaPlayerPort player;
            auto trim = std::make_unique<StepPicture>(engine, window, player);
            QVERIFY(trim->sink());
            QSignalSpy shown(trim->sink(), &QVideoSink::videoFrameChanged);
            player.load(QUrl::fromLocalFile(m_clip));
            player.play();
            QTRY_VERIFY_WITH_TIMEOUT(shown.count() > 3, 20'000);
            if (!playingOnNext)
                player.pause();
            trim.reset();

            auto upload = std::make_unique<StepPicture>(engine, window, player);
            QVERIFY(upload->sink());
            QSignalSpy uploadShown(upload->sink(), &QVideoSink::videoFrameChanged);
            player.seek(0.5);
            player.play();
            QTRY_VERIFY_WITH_TIMEOUT(uploadShown.count() > 3, 20'000);
            upload.reset();
            player.stop();
        }
        QCoreApplication::processEvents();
        QCOMPARE(GLibCriticals::take(), QStringList());
    }

private:
    QTemporaryDir m_folder;
    QString m_clip;
};

int main(int argc, char *argv[])
{
    XvfbServer xvfb({QSize(1024, 768)});
    if (!xvfb.startForApplication())
        return 1;
    QGuiApplication app(argc, argv);
    TestTrimPlayerX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_trimplayerx11.moc"
