#include "ManualClock.h"
#include "SystemClock.h"
#include "TaskHandle.h"

#include <QElapsedTimer>
#include <QTest>

namespace {

QCoro::Task<> sleeper(Clock *clock, std::chrono::milliseconds d, ClockKind kind, CancelToken token,
                      QStringList *log, QString name)
{
    const bool completed = co_await clock->sleep(d, token, kind);
    log->append(name + (completed ? ":woke" : ":cancelled"));
}

// A loop like the sync service's: work, then wait, until cancelled.
QCoro::Task<> loop(Clock *clock, CancelToken token, int *runs)
{
    while (!token.isCancelled()) {
        ++*runs;
        const bool slept = co_await clock->sleep(std::chrono::seconds(60), token, ClockKind::BootTime);
        if (!slept)
            break;
    }
}

} // namespace

class TestTasks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void manualClockWakesSleepersInDeadlineOrder()
    {
        ManualClock clock;
        QStringList log;
        TaskHandle::start([&](CancelToken t) {
            return sleeper(&clock, std::chrono::milliseconds(2000), ClockKind::Monotonic, t, &log, "b");
        });
        TaskHandle::start([&](CancelToken t) {
            return sleeper(&clock, std::chrono::milliseconds(500), ClockKind::Monotonic, t, &log, "a");
        });
        QCOMPARE(clock.pendingSleeps(), 2);
        clock.advance(499);
        QVERIFY(log.isEmpty());
        clock.advance(1);
        QCOMPARE(log, QStringList{"a:woke"});
        clock.advance(5000);
        QCOMPARE(log, (QStringList{"a:woke", "b:woke"}));
        QCOMPARE(clock.pendingSleeps(), 0);
    }

    void cancelEndsASleepingTaskAtOnce()
    {
        ManualClock clock;
        QStringList log;
        const TaskHandle handle = TaskHandle::start([&](CancelToken t) {
            return sleeper(&clock, std::chrono::hours(1), ClockKind::Monotonic, t, &log, "s");
        });
        QVERIFY(!handle.isFinished());
        handle.cancel();
        QVERIFY(handle.isCancelled());
        ManualClock::flush();
        QCOMPARE(log, QStringList{"s:cancelled"});
        QVERIFY(handle.isFinished());
    }

    void sleepOnAnAlreadyCancelledTokenReturnsAtOnce()
    {
        ManualClock clock;
        QStringList log;
        const CancelToken token = CancelToken::create();
        token.cancel();
        TaskHandle::start([&](CancelToken) {
            return sleeper(&clock, std::chrono::hours(1), ClockKind::Monotonic, token, &log, "s");
        });
        QCOMPARE(log, QStringList{"s:cancelled"});
        QCOMPARE(clock.pendingSleeps(), 0);
    }

    void bootTimeKeepsCountingThroughSuspend()
    {
        ManualClock clock;
        QStringList log;
        TaskHandle::start([&](CancelToken t) {
            return sleeper(&clock, std::chrono::seconds(60), ClockKind::BootTime, t, &log, "boot");
        });
        TaskHandle::start([&](CancelToken t) {
            return sleeper(&clock, std::chrono::seconds(60), ClockKind::Monotonic, t, &log, "mono");
        });
        clock.suspend(120'000);
        QCOMPARE(log, QStringList{"boot:woke"});
        clock.advance(60'000);
        QCOMPARE(log, (QStringList{"boot:woke", "mono:woke"}));
    }

    void loopStopsWhenItsOwnerCancels()
    {
        ManualClock clock;
        int runs = 0;
        const TaskHandle handle = TaskHandle::start([&](CancelToken t) { return loop(&clock, t, &runs); });
        QCOMPARE(runs, 1);
        clock.advance(60'000);
        QCOMPARE(runs, 2);
        clock.advance(59'999);
        QCOMPARE(runs, 2);
        handle.cancel();
        ManualClock::flush();
        QVERIFY(handle.isFinished());
        clock.advance(600'000);
        QCOMPARE(runs, 2);
    }

    void waitForFinishedCompletesAfterTheTask()
    {
        ManualClock clock;
        QStringList log;
        const TaskHandle worker = TaskHandle::start([&](CancelToken t) {
            return sleeper(&clock, std::chrono::seconds(1), ClockKind::Monotonic, t, &log, "worker");
        });
        TaskHandle::start([&](CancelToken) -> QCoro::Task<> {
            return [](TaskHandle w, QStringList *l) -> QCoro::Task<> {
                co_await w.waitForFinished();
                l->append("waiter");
            }(worker, &log);
        });
        QVERIFY(log.isEmpty());
        clock.advance(1000);
        QCOMPARE(log, (QStringList{"worker:woke", "waiter"}));
    }

    void systemClockSleepsForReal_data()
    {
        QTest::addColumn<ClockKind>("kind");
        QTest::newRow("monotonic") << ClockKind::Monotonic;
        QTest::newRow("boot time") << ClockKind::BootTime;
    }
    void systemClockSleepsForReal()
    {
        QFETCH(ClockKind, kind);
        QStringList log;
        QElapsedTimer timer;
        timer.start();
        TaskHandle::start([&](CancelToken t) {
            return sleeper(Clock::system(), std::chrono::milliseconds(30), kind, t, &log, "s");
        });
        QTRY_COMPARE_WITH_TIMEOUT(log, QStringList{"s:woke"}, 5000);
        QVERIFY(timer.elapsed() >= 29);
        QVERIFY(Clock::system()->elapsedMs(ClockKind::BootTime) >= Clock::system()->elapsedMs(ClockKind::Monotonic));
    }

    void systemClockSleepEndsOnCancel()
    {
        QStringList log;
        const TaskHandle handle = TaskHandle::start([&](CancelToken t) {
            return sleeper(Clock::system(), std::chrono::hours(1), ClockKind::BootTime, t, &log, "s");
        });
        handle.cancel();
        QTRY_COMPARE_WITH_TIMEOUT(log, QStringList{"s:cancelled"}, 5000);
    }
};

QTEST_GUILESS_MAIN(TestTasks)
#include "tst_tasks.moc"
