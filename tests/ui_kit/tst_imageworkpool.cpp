#include "ImageWorkPool.h"
#include "ThreadPriority.h"

#include <QGuiApplication>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <functional>
#include <latch>

class TestImageWorkPool : public QObject
{
    Q_OBJECT

private:
    using Where = std::function<QList<int>()>;

    // The nice value each of `count` jobs ran at on `pool`, started together and each long
    // enough that the pool runs them on every one of its threads. No future is waited for: a
    // thread that waits for a future may run the job itself.
    static QList<int> nicenessOfJobs(QThreadPool *pool, int count)
    {
        QList<int> values(count);
        std::latch done(count);
        for (int i = 0; i < count; ++i) {
            pool->start([&values, &done, i] {
                QThread::msleep(3);
                values[i] = ThreadPriority::niceness();
                done.count_down();
            });
        }
        done.wait();
        return values;
    }

    // What `work` returns when run on a picture thread.
    static QList<int> onAPictureThread(const std::function<QList<int>()> &work)
    {
        QList<int> values;
        std::latch done(1);
        ImageWorkPool::shared()->start([&values, &done, &work] {
            values = work();
            done.count_down();
        });
        done.wait();
        return values;
    }

private Q_SLOTS:
    void initTestCase()
    {
        ImageWorkPool::shared(); // asked for by this, the GUI thread, as in the app
    }

    // Picture work yields to the GUI thread on every thread of its pool; the frames' own work on
    // Qt's global pool does not, even when a picture thread's scaling made that pool start more
    // threads.
    void onlyPictureWorkYields_data()
    {
        const int pictureThreads = ImageWorkPool::shared()->maxThreadCount();
        const int globalThreads = QThreadPool::globalInstance()->maxThreadCount();
        QTest::addColumn<Where>("where");
        QTest::addColumn<int>("below");
        QTest::newRow("picture pool, every thread")
            << Where([pictureThreads] { return nicenessOfJobs(ImageWorkPool::shared(), 3 * pictureThreads); })
            << ImageWorkPool::niceness;
        QTest::newRow("global pool, jobs started from a picture thread")
            << Where([globalThreads] {
                   return onAPictureThread(
                       [globalThreads] { return nicenessOfJobs(QThreadPool::globalInstance(), 3 * globalThreads); });
               })
            << 0;
        QTest::newRow("global pool, jobs started from the GUI thread")
            << Where([globalThreads] { return nicenessOfJobs(QThreadPool::globalInstance(), 3 * globalThreads); })
            << 0;
    }
    void onlyPictureWorkYields()
    {
        QFETCH(Where, where);
        QFETCH(int, below);
        const int expected = std::min(19, ThreadPriority::niceness() + below);
        const QList<int> values = where();
        QVERIFY(!values.isEmpty());
        for (const int value : values)
            QCOMPARE(value, expected);
    }
};

QTEST_MAIN(TestImageWorkPool)
#include "tst_imageworkpool.moc"
