#include "FirstSessionJourney.h"
#include "UserDefaults.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Stage = FirstSessionProgress::Stage;

const QUuid user("{1b4e28ba-2fa1-11d2-883f-0016d3cca427}");
const QString key = QStringLiteral("firstSession.v1.1B4E28BA-2FA1-11D2-883F-0016D3CCA427");

// A journey bound to one account, its defaults in a temporary folder.
struct JourneyFixture
{
    JourneyFixture() { journey.setUser(user); }

    QString stored() const { return defaults.stringValue(key); }

    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    FirstSessionJourney journey{&defaults};
};

} // namespace

Q_DECLARE_METATYPE(std::optional<FirstSessionProgress>)

class TestFirstSessionJourney : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void modifyChangesThePresentRecordWithOneNotification()
    {
        JourneyFixture f;
        f.journey.setProgress(FirstSessionProgress{Stage::swiping, 2});
        QSignalSpy changed(&f.journey, &FirstSessionJourney::progressChanged);

        f.journey.modifyProgress([](FirstSessionProgress &progress) {
            progress.stage = Stage::upload;
            progress.ratingCount = 4;
        });
        QCOMPARE(changed.count(), 1);
        QCOMPARE(f.journey.progress(), std::optional(FirstSessionProgress{Stage::upload, 4}));
        QCOMPARE(f.stored(), QString()); // a modify stores nothing by itself

        f.journey.modifyProgress([](FirstSessionProgress &progress) { progress.ratingCount = 4; });
        QCOMPARE(changed.count(), 1); // an equal record is kept silently
    }

    void modifyWithoutProgressDoesNothing()
    {
        JourneyFixture f;
        QSignalSpy changed(&f.journey, &FirstSessionJourney::progressChanged);
        bool called = false;
        f.journey.modifyProgress([&called](FirstSessionProgress &) { called = true; });
        QVERIFY(!called);
        QCOMPARE(f.journey.progress(), std::nullopt);
        QCOMPARE(changed.count(), 0);
    }

    void ratingsCountWhileSwiping_data()
    {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("undos");
        QTest::addColumn<qint64>("expected");
        QTest::addColumn<int>("notifications");
        QTest::newRow("six from 0 stop at 5") << qint64(0) << 6 << 0 << qint64(5) << 5;
        QTest::newRow("one from 3") << qint64(3) << 1 << 0 << qint64(4) << 1;
        QTest::newRow("undo at 0 stays 0") << qint64(0) << 0 << 1 << qint64(0) << 0;
        QTest::newRow("undo from 5") << qint64(5) << 0 << 2 << qint64(3) << 2;
    }

    void ratingsCountWhileSwiping()
    {
        QFETCH(qint64, start);
        QFETCH(int, records);
        QFETCH(int, undos);
        QFETCH(qint64, expected);
        QFETCH(int, notifications);
        JourneyFixture f;
        f.journey.setProgress(FirstSessionProgress{Stage::swiping, start});
        QSignalSpy changed(&f.journey, &FirstSessionJourney::progressChanged);
        for (int i = 0; i < records; ++i)
            f.journey.recordRating();
        for (int i = 0; i < undos; ++i)
            f.journey.undoRating();
        QCOMPARE(f.journey.progress(), std::optional(FirstSessionProgress{Stage::swiping, expected}));
        QCOMPARE(changed.count(), notifications);
        // Stored after every call, also when the count stayed.
        QCOMPARE(f.stored(), QStringLiteral("{\"ratingCount\":%1,\"stage\":\"swiping\"}").arg(expected));
    }

    // Outside the swiping stage the count stays, but the record is still stored: a progress
    // changed in memory reaches the defaults.
    void ratingsOutsideSwipingOnlySave_data()
    {
        QTest::addColumn<bool>("undo");
        QTest::addColumn<std::optional<FirstSessionProgress>>("progress");
        QTest::addColumn<QString>("stored");
        QTest::newRow("record in upload") << false << std::optional(FirstSessionProgress{Stage::upload, 2})
                                          << "{\"ratingCount\":2,\"stage\":\"upload\"}";
        QTest::newRow("undo in upload") << true << std::optional(FirstSessionProgress{Stage::upload, 2})
                                        << "{\"ratingCount\":2,\"stage\":\"upload\"}";
        QTest::newRow("record when complete") << false << std::optional(FirstSessionProgress{Stage::complete, 5})
                                              << "{\"ratingCount\":5,\"stage\":\"complete\"}";
        QTest::newRow("undo when complete") << true << std::optional(FirstSessionProgress{Stage::complete, 0})
                                            << "{\"ratingCount\":0,\"stage\":\"complete\"}";
        QTest::newRow("record without progress") << false << std::optional<FirstSessionProgress>() << QString();
        QTest::newRow("undo without progress") << true << std::optional<FirstSessionProgress>() << QString();
    }

    void ratingsOutsideSwipingOnlySave()
    {
        QFETCH(bool, undo);
        QFETCH(std::optional<FirstSessionProgress>, progress);
        QFETCH(QString, stored);
        JourneyFixture f;
        f.journey.setProgress(progress);
        QSignalSpy changed(&f.journey, &FirstSessionJourney::progressChanged);
        if (undo)
            f.journey.undoRating();
        else
            f.journey.recordRating();
        QCOMPARE(f.journey.progress(), progress);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(f.stored(), stored);
    }
};

QTEST_GUILESS_MAIN(TestFirstSessionJourney)
#include "tst_firstsessionjourney.moc"
