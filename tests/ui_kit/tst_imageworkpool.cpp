// The pool that makes pictures runs its work at idle priority, and leaves the priority of the
// thread that hands it work as it was.
#include "ImageWorkPool.h"

#include <QFuture>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <sched.h>

class tst_ImageWorkPool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void workRunsAtIdlePriority()
    {
        const int interface = sched_getscheduler(0);
        // Waiting on a future whose work has not started runs the work on the waiting thread:
        // wait until it has run instead.
        QSemaphore ran;
        QFuture<int> seen = ImageWorkPool::run([&ran] {
            const int policy = sched_getscheduler(0);
            ran.release();
            return policy;
        });
        ran.acquire();
        QCOMPARE(seen.result(), SCHED_IDLE);
        QCOMPARE(sched_getscheduler(0), interface);
        QCOMPARE(interface, SCHED_OTHER);
    }

    void everyThreadOfThePoolIsIdle()
    {
        // As many pieces of work at once as the pool has threads, each holding its thread until
        // all have started, so that every thread runs one.
        QThreadPool *pool = ImageWorkPool::shared();
        const int threads = pool->maxThreadCount();
        QSemaphore started;
        QSemaphore ran;
        QList<QFuture<int>> seen;
        for (int n = 0; n < threads; ++n) {
            seen.append(ImageWorkPool::run([&started, &ran, threads] {
                started.release();
                started.acquire(threads);
                started.release(threads);
                const int policy = sched_getscheduler(0);
                ran.release();
                return policy;
            }));
        }
        ran.acquire(threads);
        for (const QFuture<int> &future : std::as_const(seen))
            QCOMPARE(future.result(), SCHED_IDLE);
    }
};

QTEST_GUILESS_MAIN(tst_ImageWorkPool)
#include "tst_imageworkpool.moc"
