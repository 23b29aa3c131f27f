// The pool that makes pictures runs its work below the GUI thread's priority, and leaves the
// priority of the thread that hands it work as it was.
#include "ImageWorkPool.h"

#include <QFuture>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cerrno>

#include <sys/resource.h>

namespace {

int threadNiceness()
{
    errno = 0;
    const int value = getpriority(PRIO_PROCESS, 0);
    return errno == 0 ? value : -100;
}

} // namespace

class tst_ImageWorkPool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void workRunsBelowTheInterface()
    {
        const int interface = threadNiceness();
        QFuture<int> seen = ImageWorkPool::run([] { return threadNiceness(); });
        seen.waitForFinished();
        QCOMPARE(seen.result(), std::max(interface, ImageWorkPool::niceness));
        QCOMPARE(threadNiceness(), interface);
    }

    void everyThreadOfThePoolIsLowered()
    {
        // As many pieces of work at once as the pool has threads, each holding its thread until
        // all have started, so that every thread runs one.
        QThreadPool *pool = ImageWorkPool::shared();
        const int threads = pool->maxThreadCount();
        QSemaphore started;
        QList<QFuture<int>> seen;
        for (int n = 0; n < threads; ++n) {
            seen.append(ImageWorkPool::run([&started, threads] {
                started.release();
                started.acquire(threads);
                started.release(threads);
                return threadNiceness();
            }));
        }
        for (QFuture<int> &future : seen) {
            future.waitForFinished();
            QVERIFY(future.result() >= ImageWorkPool::niceness);
        }
    }
};

QTEST_GUILESS_MAIN(tst_ImageWorkPool)
#include "tst_imageworkpool.moc"
