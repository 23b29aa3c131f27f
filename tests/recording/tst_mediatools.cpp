// The trim sheet's media work on the real ffprobe and ffmpeg, with a clip made at test time,
// and the reading of ffprobe's answer.
#include "Clock.h"
#include "FfmpegMediaTools.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroTask>

namespace {

template<typename T>
T await(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

} // namespace

class TestMediaTools : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_clip;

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
        const QString text = m_dir.filePath(QStringLiteral("notes.mov"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a movie");
        file.close();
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
