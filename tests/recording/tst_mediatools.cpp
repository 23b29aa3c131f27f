// The trim sheet's media work on the real ffprobe and ffmpeg, with a clip made at test time,
// and the reading of ffprobe's answer.
#include "Clock.h"
#include "FfmpegFilmstrip.h"
#include "FfmpegMediaTools.h"
#include "AwaitTask.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroTask>

#include <cmath>

namespace {

// A grey movie whose brightness grows with time (16 + slope × seconds), so a picture tells
// when it was taken; key frames every `keyEvery` frames.
QString makeRamp(const QString &path, int seconds, int rate, double slope, int keyEvery)
{
    QProcess maker;
    const QString source = QStringLiteral("color=s=64x48:r=%1:d=%2,format=gray,geq=lum='16+T*%3'")
                               .arg(rate)
                               .arg(seconds)
                               .arg(slope);
    maker.start(QStandardPaths::findExecutable(QStringLiteral("ffmpeg")),
                {"-nostdin", "-v", "error", "-f", "lavfi", "-i", source, "-c:v", "libx264", "-g",
                 QString::number(keyEvery), "-pix_fmt", "yuv420p", path});
    if (!maker.waitForFinished(60000) || maker.exitCode() != 0)
        return {};
    return path;
}

int centreGrey(const QImage &image)
{
    return qGray(image.pixel(image.width() / 2, image.height() / 2));
}

} // namespace

class TestMediaTools : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_clip;

    // A file named like a movie that holds text.
    QString notAMovie()
    {
        const QString path = m_dir.filePath(QStringLiteral("notes.mov"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("not a movie");
        return path;
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        QVERIFY2(!ffmpeg.isEmpty(), "ffmpeg is needed (scripts/packages.txt)");
        m_clip = m_dir.filePath(QStringLiteral("test clip.mov"));
        QProcess maker;
        maker.start(ffmpeg, {"-nostdin", "-v", "error", "-f", "lavfi", "-i", "testsrc=duration=3:size=320x240:rate=30",
                             "-c:v", "libx264", "-pix_fmt", "yuv420p", m_clip});
        QVERIFY(maker.waitForFinished(60000));
        QVERIFY2(maker.exitCode() == 0, maker.readAllStandardError().constData());
    }

    void probeReadsLengthAndSize()
    {
        FfmpegMediaTools tools(Clock::system());
        const std::optional<MediaProbe> probe = await(tools.probe(m_clip));
        QVERIFY(probe);
        QVERIFY2(std::abs(probe->seconds - 3.0) < 0.05, qPrintable(QString::number(probe->seconds)));
        QCOMPARE(probe->size, QSize(320, 240));
    }

    void probeRefusesWhatIsNoMovie()
    {
        const QString text = notAMovie();
        FfmpegMediaTools tools(Clock::system());
        QVERIFY(!await(tools.probe(text)));
        QVERIFY(!await(tools.probe(m_dir.filePath(QStringLiteral("missing.mov")))));
    }

    void frameFitsTheBox()
    {
        FfmpegMediaTools tools(Clock::system());
        const QImage frame = await(tools.frameAt(m_clip, 1.5, QSize(240, 240)));
        QCOMPARE(frame.size(), QSize(240, 180));
        // A smaller picture keeps its size.
        QCOMPARE(await(tools.frameAt(m_clip, 0.0, QSize(900, 900))).size(), QSize(320, 240));
    }

    // One run makes a picture near each time, matching the single frame made at that time:
    // every frame is decoded on a short clip, the key frames only on a long one.
    void framesNearTheirTimes_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("rate");
        QTest::addColumn<double>("slope");
        QTest::addColumn<int>("keyEvery");
        QTest::addColumn<QList<double>>("times");
        QTest::newRow("short clip") << 3 << 30 << 60.0 << 250 << QList<double>{0.15, 0.45, 1.35, 2.55, 2.85};
        QTest::newRow("long clip") << 40 << 10 << 5.0 << 10 << QList<double>{2, 6, 14.5, 22, 38};
    }
    void framesNearTheirTimes()
    {
        QFETCH(int, seconds);
        QFETCH(int, rate);
        QFETCH(double, slope);
        QFETCH(int, keyEvery);
        QFETCH(QList<double>, times);
        const QString clip = makeRamp(m_dir.filePath(QStringLiteral("ramp %1.mov").arg(seconds)), seconds, rate, slope,
                                      keyEvery);
        QVERIFY(!clip.isEmpty());
        FfmpegMediaTools tools(Clock::system());
        const QList<QImage> frames = await(tools.framesNear(clip, times, QSize(32, 32)));
        QCOMPARE(frames.size(), times.size());
        for (qsizetype i = 0; i < times.size(); ++i) {
            QCOMPARE(frames.at(i).size(), QSize(32, 24));
            const QImage single = await(tools.frameAt(clip, times.at(i), QSize(32, 32)));
            // Within a tenth of a second on the short clip, half a second on the long one.
            QVERIFY2(std::abs(centreGrey(frames.at(i)) - centreGrey(single)) <= 6,
                     qPrintable(QStringLiteral("at %1 s: %2, single frame %3")
                                    .arg(times.at(i))
                                    .arg(centreGrey(frames.at(i)))
                                    .arg(centreGrey(single))));
        }
    }

    void framesOfWhatIsNoMovieAreNull()
    {
        const QString text = notAMovie();
        FfmpegMediaTools tools(Clock::system());
        const QList<QImage> frames = await(tools.framesNear(text, {0.5, 1.5}, QSize(240, 240)));
        QCOMPARE(frames.size(), 2);
        QVERIFY(frames.at(0).isNull());
        QVERIFY(frames.at(1).isNull());
    }

    void filmstripLog_data()
    {
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<QList<double>>("times");
        QTest::newRow("frames") << QByteArray("Input #0, mov,mp4, from 'file:a.mov':\n"
                                              "  Duration: 00:02:00.00, start: 0.000000\n"
                                              "[Parsed_showinfo_1 @ 0x55d0] n:   0 pts:      0 pts_time:0       "
                                              "duration:512\n"
                                              "[Parsed_showinfo_1 @ 0x55d0] n:   1 pts: 128000 pts_time:8.33333 "
                                              "duration:512\r\n"
                                              "[Parsed_showinfo_1 @ 0x55d0] config in time_base: 1/15360\n"
                                              "[Parsed_showinfo_1 @ 0x55d0] n:  12 pts:1536000 pts_time:100\n")
                                << QList<double>{0, 8.33333, 100};
        QTest::newRow("none") << QByteArray("file:a.mov: Invalid data found when processing input\n") << QList<double>{};
    }
    void filmstripLog()
    {
        QFETCH(QByteArray, log);
        QFETCH(QList<double>, times);
        QCOMPARE(FfmpegFilmstrip::frameTimes(log), times);
    }

    void filmstripPicks_data()
    {
        QTest::addColumn<QList<double>>("made");
        QTest::addColumn<QList<double>>("wanted");
        QTest::addColumn<QList<int>>("picks");
        QTest::newRow("key frames") << QList<double>{0, 8.3, 16.7, 25} << QList<double>{6, 18, 30, 12}
                                    << QList<int>{1, 2, 3, 1};
        QTest::newRow("nothing made") << QList<double>{} << QList<double>{1, 2} << QList<int>{-1, -1};
    }
    void filmstripPicks()
    {
        QFETCH(QList<double>, made);
        QFETCH(QList<double>, wanted);
        QFETCH(QList<int>, picks);
        QCOMPARE(FfmpegFilmstrip::nearest(made, wanted), picks);
    }

    // The arguments name the clip as a file and choose the decoding by the clip's length.
    void filmstripArguments_data()
    {
        QTest::addColumn<QList<double>>("times");
        QTest::addColumn<QStringList>("decoding");
        QTest::newRow("short") << QList<double>{1, 3, 5} << QStringList{"-t", "5.100000"};
        QTest::newRow("long") << QList<double>{6, 18, 114}
                              << QStringList{"-discard", "nokey", "-skip_frame", "nokey", "-threads", "1"};
    }
    void filmstripArguments()
    {
        QFETCH(QList<double>, times);
        QFETCH(QStringList, decoding);
        const QStringList args = FfmpegFilmstrip::arguments(QStringLiteral("-i x.mov"), times, QSize(240, 240),
                                                            QStringLiteral("/tmp/f/%d.png"));
        const qsizetype input = args.indexOf(QStringLiteral("-i"));
        QCOMPARE(args.mid(input - decoding.size(), decoding.size() + 2), (decoding + QStringList{"-i", "file:-i x.mov"}));
        QCOMPARE(args.last(), QStringLiteral("file:/tmp/f/%d.png"));
        QVERIFY(args.contains(QStringLiteral("-n")));
    }

    void exportWritesTheRange()
    {
        FfmpegMediaTools tools(Clock::system());
        const QString out = m_dir.filePath(QStringLiteral("-kept one.mov"));
        QVERIFY(await(tools.exportRange(m_clip, 600, 1200, out)));
        const std::optional<MediaProbe> probe = await(tools.probe(out));
        QVERIFY(probe);
        QVERIFY2(std::abs(probe->seconds - 1.0) <= 1.0 / 30 + 0.001, qPrintable(QString::number(probe->seconds)));
        QCOMPARE(probe->size, QSize(320, 240));
        QFile written(out);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.read(12).mid(4, 4), QByteArray("ftyp")); // a QuickTime movie
    }

    void exportNeverOverwrites()
    {
        FfmpegMediaTools tools(Clock::system());
        const QString out = m_dir.filePath(QStringLiteral("taken.mov"));
        QFile taken(out);
        QVERIFY(taken.open(QIODevice::WriteOnly));
        taken.write("mine");
        taken.close();
        QVERIFY(!await(tools.exportRange(m_clip, 0, 600, out)));
        QVERIFY(taken.open(QIODevice::ReadOnly));
        QCOMPARE(taken.readAll(), QByteArray("mine"));
        QVERIFY(!await(tools.exportRange(m_clip, 600, 600, m_dir.filePath(QStringLiteral("empty.mov")))));
    }

    void readProbe_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<double>("seconds"); // 0: none
        QTest::addColumn<QSize>("size");
        QTest::newRow("movie") << QByteArray(R"({"streams":[{"width":886,"height":1920}],"format":{"duration":"12.500000"}})")
                               << 12.5 << QSize(886, 1920);
        QTest::newRow("no video stream") << QByteArray(R"({"streams":[],"format":{"duration":"4.0"}})") << 4.0 << QSize();
        QTest::newRow("no duration") << QByteArray(R"({"streams":[{"width":2,"height":2}],"format":{}})") << 0.0 << QSize();
        QTest::newRow("N/A") << QByteArray(R"({"format":{"duration":"N/A"}})") << 0.0 << QSize();
        QTest::newRow("zero") << QByteArray(R"({"format":{"duration":"0.000000"}})") << 0.0 << QSize();
        QTest::newRow("infinite") << QByteArray(R"({"format":{"duration":"inf"}})") << 0.0 << QSize();
        QTest::newRow("not JSON") << QByteArray("Invalid data found when processing input") << 0.0 << QSize();
    }
    void readProbe()
    {
        QFETCH(QByteArray, json);
        QFETCH(double, seconds);
        QFETCH(QSize, size);
        const std::optional<MediaProbe> probe = FfmpegMediaTools::readProbe(json);
        QCOMPARE(bool(probe), seconds > 0);
        if (probe) {
            QCOMPARE(probe->seconds, seconds);
            QCOMPARE(probe->size, size);
        }
    }
};

QTEST_MAIN(TestMediaTools)
#include "tst_mediatools.moc"
