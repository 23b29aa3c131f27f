// A recorded clip published end to end: a 2 s QuickTime clip made with the capture program's
// encoder goes through the motion upload against the real local service (web API, signed
// resumable upload, processing), comes back with its poster path, becomes its owner's design
// with a readable poster, its analysis and a clip a player can seek in, shows its cover in the
// library, and stays hidden from another account.
#include "AppAccount.h"
#include "Clock.h"
#include "MotionUploadService.h"
#include "ReferenceEntry.h"
#include "ReferencePlayback.h"
#include "ScreenshotCacheService.h"
#include "ServiceFixture.h"
#include "UuidText.h"

#include <QCoroTask>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

QCoro::Task<std::optional<QString>> tokenOf(QString token)
{
    co_return token;
}

// A 2 s, 320 × 240 H.264 clip in a QuickTime file.
bool makeClip(const QString &path)
{
    QProcess encoder;
    encoder.start(QStringLiteral("gst-launch-1.0"),
                  {QStringLiteral("-e"), QStringLiteral("videotestsrc"), QStringLiteral("num-buffers=60"),
                   QStringLiteral("!"), QStringLiteral("video/x-raw,width=320,height=240,framerate=30/1"),
                   QStringLiteral("!"), QStringLiteral("videoconvert"), QStringLiteral("!"), QStringLiteral("x264enc"),
                   QStringLiteral("!"), QStringLiteral("h264parse"), QStringLiteral("!"), QStringLiteral("qtmux"),
                   QStringLiteral("!"), QStringLiteral("filesink"), QStringLiteral("location=") + path});
    return encoder.waitForFinished(60'000) && encoder.exitCode() == 0 && QFileInfo(path).size() > 0;
}

// The uploader's way to the fixture's service, as `token`'s owner. The service processes a
// clip in real time, so the clock is the system's.
MotionUploadEnvironment uploadEnvironment(ServiceFixture &fixture, const QString &token)
{
    MotionUploadEnvironment environment;
    environment.network = &fixture.network;
    environment.webHost = fixture.url();
    environment.storageOrigin = fixture.url();
    environment.anonKey = fixture.anonKey();
    environment.accessToken = [token]() { return tokenOf(token); };
    environment.clock = Clock::system();
    return environment;
}

} // namespace

class TestMotionUploadRoad : public QObject
{
    Q_OBJECT

    // The page's private copies of a clip go to the temporary folder, which other test runs on
    // this machine share; the test counts them in a folder of its own.
    QTemporaryDir m_temporaryFolder;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_temporaryFolder.isValid());
        qputenv("TMPDIR", QFile::encodeName(m_temporaryFolder.path()));
        QCOMPARE(QDir::tempPath(), m_temporaryFolder.path());
    }

    void publishesARecordedClip()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0")).isEmpty())
            QSKIP("gst-launch-1.0 is not installed");
        ServiceFixture fixture;
        QVERIFY2(fixture.start(), qPrintable(fixture.error));
        const ServiceFixture::Account owner = fixture.signUp(QStringLiteral("ada@example.com"));
        const QString clip = fixture.dir.filePath(QStringLiteral("clip.mov"));
        QVERIFY(makeClip(clip));

        const MotionUploadEnvironment environment = uploadEnvironment(fixture, owner.accessToken);

        MotionUploadDetails details;
        details.name = QStringLiteral("Checkout flow");
        details.source = QStringLiteral("Linear");
        details.platform = QStringLiteral("ios");
        details.workType = QStringLiteral("Onboarding");
        details.destination = QStringLiteral("inspiration");
        QStringList stages;
        MotionUploadService::Progress progress = [&stages](MotionUploadStage stage) { stages.append(stage.text()); };
        const MotionUploadService::Result result =
            QCoro::waitFor(MotionUploadService::upload(clip, details, progress, 2.0, 0.5, environment));
        QVERIFY2(result.has_value(), qPrintable(result ? QString() : result.error().message()));
        QCOMPARE(stages, (QStringList{"preparing", "uploading(100)", "processing", "analyzing"}));
        const QString id = UuidText::lower(result->id);
        QVERIFY(result->posterPath.has_value());
        QVERIFY2(result->posterPath->startsWith(QStringLiteral("motion/") + id + QStringLiteral("/v")),
                 qPrintable(*result->posterPath));
        QVERIFY(result->posterPath->endsWith(QLatin1String(".jpg")));

        // The design row, for its owner.
        const HttpAnswer row = fixture.rest("GET", "samples?select=id,name,screenshot_path&id=eq." + id.toLatin1(), &owner);
        QCOMPARE(row.status, 200);
        QCOMPARE(row.json().toArray().size(), 1);
        const QJsonObject design = row.json().toArray().first().toObject();
        QCOMPARE(design.value(QLatin1String("name")).toString(), QStringLiteral("Checkout flow"));
        QCOMPARE(design.value(QLatin1String("screenshot_path")).toString(), *result->posterPath);

        // Its poster, for its owner.
        const HttpAnswer poster = fixture.send("GET", "/api/motion/" + id.toLatin1() + "/media?kind=poster", {}, {},
                                               owner.accessToken, false);
        QCOMPARE(poster.status, 200);
        QCOMPARE(poster.header("Content-Type"), QByteArray("image/jpeg"));
        QVERIFY(!QImage::fromData(poster.body).isNull());

        // Analysed from its poster, as the upload said.
        const HttpAnswer analysed
            = fixture.rest("GET", "samples?select=tokens_data,color_hexes&id=eq." + id.toLatin1(), &owner);
        const QJsonObject analysis = analysed.json().toArray().first().toObject();
        QVERIFY2(!analysis.value(QLatin1String("tokens_data")).isNull(), analysed.body.constData());
        QVERIFY(!analysis.value(QLatin1String("color_hexes")).toArray().isEmpty());

        // The clip as a player reads it when it seeks or loops: a part at a time.
        const QByteArray detailRoute = "/api/motion/" + id.toLatin1() + "/media?kind=detail";
        const HttpAnswer whole = fixture.send("GET", detailRoute, {}, {}, owner.accessToken, false);
        QCOMPARE(whole.status, 200);
        const HttpAnswer tail = fixture.send("GET", detailRoute, {}, {{"Range", "bytes=-16"}}, owner.accessToken, false);
        QCOMPARE(tail.status, 206);
        QCOMPARE(tail.body, whole.body.right(16));

        // The library's cover of the design: its poster, through the app's screenshot cache.
        std::unique_ptr<BackendClient> app = AppAccount::signIn(fixture, QStringLiteral("ada@example.com"));
        QVERIFY(app->auth()->currentUser());
        ScreenshotCacheService covers({.backend = [&app] { return app.get(); },
                                       .cacheDirectory = fixture.dir.filePath(QStringLiteral("covers")),
                                       .webHost = [&fixture] { return fixture.url(); }});
        const std::optional<QImage> cover = QCoro::waitFor(covers.image(result->id, result->posterPath));
        QVERIFY(cover.has_value());
        QCOMPARE(cover->size(), QSize(320, 240));

        // Another account sees neither its state nor its poster.
        const ServiceFixture::Account other = fixture.signUp(QStringLiteral("bob@example.com"));
        QCOMPARE(fixture.send("GET", "/api/motion/" + id.toLatin1(), {}, {}, other.accessToken, false).status, 404);
        QCOMPARE(fixture.send("GET", "/api/motion/" + id.toLatin1() + "/media?kind=poster", {}, {}, other.accessToken,
                              false)
                     .status,
                 404);
        QVERIFY(QFile::exists(clip)); // the clip stays where it was
    }

    // A public clip the app uploaded, on its reference page's player: it plays, its film strip
    // fills, and at its end it starts again rather than failing.
    void anUploadedClipPlaysAndLoops()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0")).isEmpty())
            QSKIP("gst-launch-1.0 is not installed");
        ServiceFixture fixture;
        QVERIFY2(fixture.start(), qPrintable(fixture.error));
        const ServiceFixture::Account owner = fixture.signUp(QStringLiteral("ada@example.com"));
        const QString clip = fixture.dir.filePath(QStringLiteral("clip.mov"));
        QVERIFY(makeClip(clip));
        const MotionUploadEnvironment environment = uploadEnvironment(fixture, owner.accessToken);
        MotionUploadDetails details;
        details.name = QStringLiteral("Checkout flow");
        details.destination = QStringLiteral("inspiration");
        details.isPublic = true;
        const MotionUploadService::Result result =
            QCoro::waitFor(MotionUploadService::upload(clip, details, [](MotionUploadStage) {}, 2.0, 0.5, environment));
        QVERIFY2(result.has_value(), qPrintable(result ? QString() : result.error().message()));

        ReferenceEntry entry;
        entry.id = result->id;
        entry.screenshotPath = result->posterPath;
        entry.motionVersion = ReferenceEntry::motionVersionOfPath(result->posterPath);
        const std::optional<QUrl> url = entry.videoURL(fixture.url());
        QVERIFY(url.has_value());

        ReferencePlayback playback;
        playback.load(*url);
        QTRY_VERIFY_WITH_TIMEOUT(playback.isReady() || playback.failed(), 20'000);
        QVERIFY(!playback.failed());
        QTRY_VERIFY2_WITH_TIMEOUT(qAbs(playback.durationMs() - 2000) < 100, qPrintable(QString::number(playback.durationMs())),
                                  20'000);
        QTRY_COMPARE_WITH_TIMEOUT(playback.presentationSizeValue(), QSize(320, 240), 20'000);
        // The film strip: every frame of it.
        QTRY_VERIFY_WITH_TIMEOUT(std::ranges::none_of(playback.frames(), &QImage::isNull), 20'000);
        // Past its end it starts again, still playing and never failed.
        QTRY_VERIFY_WITH_TIMEOUT(playback.timeMs() > 1500, 20'000);
        QTRY_VERIFY_WITH_TIMEOUT(playback.timeMs() < 1000 || playback.failed(), 20'000);
        QVERIFY(!playback.failed());
        QVERIFY(playback.isPlaying());
        QTRY_VERIFY_WITH_TIMEOUT(playback.timeMs() > 200 || playback.failed(), 20'000);
        QVERIFY(!playback.failed());
    }

    // A private clip on its reference page's player, for the person signed in on the app: the
    // media route keeps it for its owner, who sees it play, loop and fill its film strip;
    // anyone else gets the page's failure.
    void aPrivateClipPlaysForItsOwnerAlone_data()
    {
        QTest::addColumn<QString>("viewer");
        QTest::addColumn<bool>("plays");
        QTest::newRow("its owner") << QStringLiteral("ada@example.com") << true;
        QTest::newRow("another account") << QStringLiteral("bob@example.com") << false;
    }

    void aPrivateClipPlaysForItsOwnerAlone()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0")).isEmpty())
            QSKIP("gst-launch-1.0 is not installed");
        QFETCH(QString, viewer);
        QFETCH(bool, plays);
        ServiceFixture fixture;
        QVERIFY2(fixture.start(), qPrintable(fixture.error));
        const ServiceFixture::Account owner = fixture.signUp(QStringLiteral("ada@example.com"));
        fixture.signUp(QStringLiteral("bob@example.com"));
        const QString clip = fixture.dir.filePath(QStringLiteral("clip.mov"));
        QVERIFY(makeClip(clip));
        MotionUploadDetails details;
        details.name = QStringLiteral("Checkout flow");
        details.destination = QStringLiteral("inspiration");
        details.isPublic = false;
        const MotionUploadService::Result result = QCoro::waitFor(MotionUploadService::upload(
            clip, details, [](MotionUploadStage) {}, 2.0, 0.5, uploadEnvironment(fixture, owner.accessToken)));
        QVERIFY2(result.has_value(), qPrintable(result ? QString() : result.error().message()));

        ReferenceEntry entry;
        entry.id = result->id;
        entry.screenshotPath = result->posterPath;
        entry.motionVersion = ReferenceEntry::motionVersionOfPath(result->posterPath);
        const std::optional<QUrl> url = entry.videoURL(fixture.url());
        QVERIFY(url.has_value());
        // Without a session the route answers as for a clip that does not exist.
        QCOMPARE(fixture.send("GET", url->toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).toLatin1(), {}, {}, {}, false)
                     .status,
                 404);

        std::unique_ptr<BackendClient> app = AppAccount::signIn(fixture, viewer);
        QVERIFY(app->auth()->currentUser());
        ReferencePlayback playback;
        playback.useSession(app.get(), &fixture.network, fixture.url());
        playback.load(*url);
        QTRY_VERIFY_WITH_TIMEOUT(playback.isReady() || playback.failed(), 20'000);
        QCOMPARE(playback.failed(), !plays);
        if (!plays) {
            QVERIFY(playback.frames().constFirst().isNull());
            return;
        }
        QTRY_VERIFY2_WITH_TIMEOUT(qAbs(playback.durationMs() - 2000) < 100, qPrintable(QString::number(playback.durationMs())),
                                  20'000);
        QTRY_COMPARE_WITH_TIMEOUT(playback.presentationSizeValue(), QSize(320, 240), 20'000);
        QTRY_VERIFY_WITH_TIMEOUT(std::ranges::none_of(playback.frames(), &QImage::isNull), 20'000);
        QTRY_VERIFY_WITH_TIMEOUT(playback.timeMs() > 1500, 20'000);
        QTRY_VERIFY_WITH_TIMEOUT(playback.timeMs() < 1000 || playback.failed(), 20'000);
        QVERIFY(!playback.failed());
        QVERIFY(playback.isPlaying());
        // The page's private copy of the clip goes with it.
        QCOMPARE(QDir::temp().entryList({QStringLiteral("vorla-clip-*")}, QDir::Files).size(), 1);
        playback.unload();
        QTRY_VERIFY(QDir::temp().entryList({QStringLiteral("vorla-clip-*")}, QDir::Files).isEmpty());
    }
};

QTEST_MAIN(TestMotionUploadRoad)
#include "tst_e2e_motionupload.moc"
