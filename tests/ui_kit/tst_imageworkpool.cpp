// The pool that makes pictures runs its work as batch threads five nice steps below the
// interface, leaves the scheduling of any other thread that runs its work as it was, and keeps
// freed pictures' memory for the next pictures.
#include "ImageWorkPool.h"

#include <QFuture>
#include <QImage>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The calling thread's policy and nice value.
struct ThreadScheduling
{
    int policy = -1;
    int nice = 0;

    static ThreadScheduling current() { return {sched_getscheduler(0), getpriority(PRIO_PROCESS, gettid())}; }
    bool operator==(const ThreadScheduling &) const = default;
};

char *toString(const ThreadScheduling &scheduling)
{
    return QTest::toString(QStringLiteral("policy %1, nice %2").arg(scheduling.policy).arg(scheduling.nice));
}

const ThreadScheduling pictureThread{SCHED_BATCH, 5};

// Pages the calling thread has had mapped for it so far.
long threadPageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

} // namespace

class tst_ImageWorkPool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pictureThreadsRunAFewStepsBelowTheInterface_data()
    {
        QTest::addColumn<int>("interfaceNice");
        QTest::addColumn<int>("pictureNice");
        QTest::newRow("interface at the usual priority") << 0 << 5;
        QTest::newRow("interface started with nice") << 10 << 15;
        QTest::newRow("interface a little below the lowest but five") << 16 << 19;
        QTest::newRow("interface at the lowest priority") << 19 << 19;
        QTest::newRow("interface above the usual priority") << -5 << 0;
    }

    void pictureThreadsRunAFewStepsBelowTheInterface()
    {
        QFETCH(int, interfaceNice);
        QFETCH(int, pictureNice);
        const ImageWorkPool::ThreadSchedule schedule = ImageWorkPool::pictureThreadSchedule(interfaceNice);
        QCOMPARE(schedule.policy, SCHED_BATCH);
        QCOMPARE(schedule.nice, pictureNice);
        QCOMPARE(schedule.sliceNs, quint64(500'000));
    }

    void workRunsBelowTheInterface()
    {
        const ThreadScheduling interface = ThreadScheduling::current();
        QCOMPARE(interface, (ThreadScheduling{SCHED_OTHER, 0}));
        // Waiting on a future whose work has not started runs the work on the waiting thread:
        // wait until it has run instead.
        QSemaphore ran;
        QFuture<ThreadScheduling> seen = ImageWorkPool::run([&ran] {
            const ThreadScheduling scheduling = ThreadScheduling::current();
            ran.release();
            return scheduling;
        });
        ran.acquire();
        QCOMPARE(seen.result(), pictureThread);
        QCOMPARE(ThreadScheduling::current(), interface);
    }

    void everyThreadOfThePoolIsBelowTheInterface()
    {
        // As many pieces of work at once as the pool has threads, each holding its thread until
        // all have started, so that every thread runs one.
        QThreadPool *pool = ImageWorkPool::shared();
        const int threads = pool->maxThreadCount();
        QSemaphore started;
        QSemaphore ran;
        QList<QFuture<ThreadScheduling>> seen;
        for (int n = 0; n < threads; ++n) {
            seen.append(ImageWorkPool::run([&started, &ran, threads] {
                started.release();
                started.acquire(threads);
                started.release(threads);
                const ThreadScheduling scheduling = ThreadScheduling::current();
                ran.release();
                return scheduling;
            }));
        }
        ran.acquire(threads);
        for (const QFuture<ThreadScheduling> &future : std::as_const(seen))
            QCOMPARE(future.result(), pictureThread);
    }

    void waitingForWorkThatHadNotStartedKeepsTheWaitersScheduling()
    {
        // Every thread of the pool held, so that the waiting thread takes the next work itself.
        QThreadPool *pool = ImageWorkPool::shared();
        const int threads = pool->maxThreadCount();
        QSemaphore held;
        QSemaphore release;
        QList<QFuture<void>> holding;
        for (int n = 0; n < threads; ++n) {
            holding.append(ImageWorkPool::run([&held, &release] {
                held.release();
                release.acquire();
            }));
        }
        held.acquire(threads);
        const ThreadScheduling waiter = ThreadScheduling::current();
        QFuture<ThreadScheduling> queued = ImageWorkPool::run([] { return ThreadScheduling::current(); });
        queued.waitForFinished();
        release.release(threads);
        for (QFuture<void> &future : holding)
            future.waitForFinished();
        QCOMPARE(queued.result(), waiter);
        QCOMPARE(ThreadScheduling::current(), waiter);
    }

    void aFreedPicturesMemoryTakesTheNextPicture()
    {
        // A screenshot's worth of pixels, made, freed and made again on a picture thread: the
        // second lands in the memory of the first rather than in fresh pages.
        constexpr int pictureBytes = 1440 * 900 * 4;
        constexpr long pageBytes = 4096;
        QFuture<long> faults = ImageWorkPool::run([] {
            QImage first(1440, 900, QImage::Format_RGB32);
            first.fill(Qt::darkGray);
            first = QImage();
            const long before = threadPageFaults();
            QImage second(1440, 900, QImage::Format_RGB32);
            second.fill(Qt::darkGray);
            return threadPageFaults() - before;
        });
        QCOMPARE_LT(faults.result(), pictureBytes / pageBytes / 10);
    }
};

QTEST_GUILESS_MAIN(tst_ImageWorkPool)
#include "tst_imageworkpool.moc"
