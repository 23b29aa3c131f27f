#include "ThreadPriority.h"

#include <QTest>

#include <algorithm>
#include <thread>

class TestThreadPriority : public QObject
{
    Q_OBJECT

private:
    struct Outcome
    {
        bool lowered = false;
        int before = 0;
        int after = 0;
    };

    // Lowering lasts for the thread's life, so each case runs on a thread of its own.
    static Outcome lowerOnAThreadOfItsOwn(int steps)
    {
        Outcome outcome;
        std::thread([&outcome, steps] {
            outcome.before = ThreadPriority::niceness();
            outcome.lowered = ThreadPriority::lowerCallingThread(steps);
            outcome.after = ThreadPriority::niceness();
        }).join();
        return outcome;
    }

private Q_SLOTS:
    void lowersOnlyTheCallingThread_data()
    {
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("expectedRise");
        QTest::newRow("four steps") << 4 << 4;
        QTest::newRow("no step") << 0 << 0;
        QTest::newRow("a negative step never raises it") << -3 << 0;
        QTest::newRow("past the lowest stops at 19") << 40 << 40;
    }
    void lowersOnlyTheCallingThread()
    {
        QFETCH(int, steps);
        QFETCH(int, expectedRise);
        const int here = ThreadPriority::niceness();
        const Outcome outcome = lowerOnAThreadOfItsOwn(steps);
        QVERIFY(outcome.lowered);
        QCOMPARE(outcome.before, here);
        QCOMPARE(outcome.after, std::min(19, here + expectedRise));
        QCOMPARE(ThreadPriority::niceness(), here); // the thread that asked is untouched
    }
};

QTEST_GUILESS_MAIN(TestThreadPriority)
#include "tst_threadpriority.moc"
