// The pool that makes pictures runs its work as batch threads five nice steps below the
// interface, leaves the scheduling of any other thread that runs its work as it was, hands the
// interface's thread its results through its events, and keeps freed pictures' memory for the
// next pictures. The interface's thread hands its work to the pool without waiting for the
// pool's lock and, while work keeps coming, without waking the thread that hands it on.
#include "ImageWorkDelivery.h"
#include "ImageWorkPool.h"
#include "PoolHandOff.h"

#include <QCoreApplication>
#include <QFile>
#include <QFuture>
#include <QFutureWatcher>
#include <QProcess>
#include <QImage>
#include <QMutex>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <numeric>
#include <thread>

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

// Set for a run of this program that only leaves a result not taken when it quits.
constexpr char quitWithAResultNotTakenVariable[] = "VORLA_TEST_QUIT_WITH_A_RESULT_NOT_TAKEN";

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
        QCOMPARE(schedule.sliceNs, quint64(50'000'000));
    }

    void workRunsBelowTheInterface()
    {
        const ThreadScheduling interface = ThreadScheduling::current();
        QCOMPARE(interface, (ThreadScheduling{SCHED_OTHER, 0}));
        QFuture<ThreadScheduling> seen = ImageWorkPool::run([] { return ThreadScheduling::current(); });
        QTRY_VERIFY(seen.isFinished());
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
        for (const QFuture<ThreadScheduling> &future : std::as_const(seen)) {
            QTRY_VERIFY(future.isFinished());
            QCOMPARE(future.result(), pictureThread);
        }
    }

    void waitingForWorkThatHadNotStartedKeepsTheWaitersScheduling()
    {
        // Every thread of the pool held, so that a thread other than the interface's, waiting
        // for work it asked for, takes the work itself.
        QThreadPool *pool = ImageWorkPool::shared();
        const int threads = pool->maxThreadCount();
        QSemaphore held;
        QSemaphore release;
        for (int n = 0; n < threads; ++n) {
            pool->start([&held, &release] {
                held.release();
                release.acquire();
            });
        }
        held.acquire(threads);
        ThreadScheduling waiter;
        ThreadScheduling ranAs;
        ThreadScheduling waiterAfter;
        std::thread other([&] {
            waiter = ThreadScheduling::current();
            QFuture<ThreadScheduling> queued = ImageWorkPool::run([] { return ThreadScheduling::current(); });
            queued.waitForFinished();
            ranAs = queued.result();
            waiterAfter = ThreadScheduling::current();
        });
        other.join();
        release.release(threads);
        pool->waitForDone();
        QCOMPARE(ranAs, waiter);
        QCOMPARE(waiterAfter, waiter);
    }

    void theInterfacesThreadFinishesTheFuturesItAskedFor()
    {
        // The work done and its thread back in the pool, the futures are still running: only
        // the interface's thread, handling its events, puts the results in them.
        QFuture<int> answer = ImageWorkPool::run([] { return 42; });
        QFuture<void> done = ImageWorkPool::run([] {});
        ImageWorkPool::shared()->waitForDone();
        QVERIFY(!answer.isFinished());
        QVERIFY(!done.isFinished());
        QTRY_VERIFY(answer.isFinished() && done.isFinished());
        QCOMPARE(answer.result(), 42);
        QVERIFY(!done.isCanceled());
    }

    void theEventsThatBringResultsBackAreTheInterfacesOwn()
    {
        // Made on the interface's thread before the work starts, so that freeing them there
        // frees the interface's own memory: one a picture thread made comes from that thread's
        // heap, whose lock the picture thread may hold while it has lost its core.
        struct Deliveries : QObject
        {
            QList<QThread *> madeOn;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == ImageWorkDelivery::deliveryType())
                    madeOn.append(static_cast<ImageWorkDelivery *>(event)->madeOn());
                return false;
            }
        } deliveries;
        ImageWorkPool::interfaceReceiver()->installEventFilter(&deliveries);
        QFuture<QImage> picture = ImageWorkPool::run([] { return QImage(64, 64, QImage::Format_ARGB32); });
        QFuture<void> done = ImageWorkPool::run([] {});
        QTRY_VERIFY(picture.isFinished() && done.isFinished());
        QCOMPARE(picture.result().size(), QSize(64, 64));
        QCOMPARE(deliveries.madeOn, (QList<QThread *>{QThread::currentThread(), QThread::currentThread()}));
    }

    void anApplicationQuitsWithAResultNotTaken()
    {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(quitWithAResultNotTakenVariable), QStringLiteral("1"));
        program.setProcessEnvironment(environment);
        program.start(QCoreApplication::applicationFilePath(), {QStringLiteral("leaveAResultNotTaken")});
        const bool quit = program.waitForFinished(20'000);
        if (!quit)
            program.kill();
        QVERIFY2(quit, "the application did not quit");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    // Run by the test above, in a program of its own: asks for a result on the interface's
    // thread, with a watcher on its future as a waiting coroutine has, lets the work finish and
    // quits without taking it.
    void leaveAResultNotTaken()
    {
        if (!qEnvironmentVariableIsSet(quitWithAResultNotTakenVariable))
            QSKIP("run in a program of its own by anApplicationQuitsWithAResultNotTaken");
        auto *waiting = new QFutureWatcher<int>; // never resumed, as a coroutine that never is
        waiting->setFuture(ImageWorkPool::run([] { return 1; }));
        ImageWorkPool::shared()->waitForDone();
    }

    void whatTheWorkHeldIsFreedOnTheInterfacesThread()
    {
        // The work's own captures (pictures and bytes the interface made, here a marker that
        // notes where it goes) are freed with the result on the interface's thread, not on the
        // picture thread, which would take the interface's heap lock to free them.
        struct Marker
        {
            std::shared_ptr<QThread *> freedOn = std::make_shared<QThread *>(nullptr);
            Marker() = default;
            Marker(const Marker &) = default;
            Marker(Marker &&other) noexcept : freedOn(std::exchange(other.freedOn, nullptr)) {}
            ~Marker()
            {
                if (freedOn && freedOn.use_count() == 2)
                    *freedOn = QThread::currentThread();
            }
        };
        Marker held;
        const std::shared_ptr<QThread *> freedOn = held.freedOn;
        QFuture<int> answer = ImageWorkPool::run([held = std::move(held)] { return 1; });
        QTRY_VERIFY(answer.isFinished());
        QTRY_VERIFY(*freedOn != nullptr);
        QCOMPARE(*freedOn, QThread::currentThread());
    }

    void handingWorkOnNeverWaitsForThePool()
    {
        // A pool that cannot take work for now, as one whose lock is held by a thread that has
        // lost the core: the work is handed on at once and starts, in the order handed on, when
        // the pool takes it.
        QSemaphore poolFree;
        QMutex lock;
        QList<int> started;
        const auto startedSoFar = [&lock, &started] {
            const QMutexLocker locker(&lock);
            return started;
        };
        PoolHandOff handOff([&poolFree](std::function<void()> work) {
            poolFree.acquire();
            poolFree.release();
            work();
        });
        for (int n = 0; n < 3; ++n) {
            handOff.start([&lock, &started, n] {
                const QMutexLocker locker(&lock);
                started.append(n);
            });
        }
        QVERIFY(startedSoFar().isEmpty());
        poolFree.release();
        QTRY_COMPARE(startedSoFar(), (QList<int>{0, 1, 2}));
    }

    void theHandingThreadNeverTakesTheCoreFromTheInterface()
    {
        // A batch thread at the interface's nice value: woken, it does not preempt its waker.
        ThreadScheduling handing;
        {
            PoolHandOff handOff([&handing](std::function<void()>) { handing = ThreadScheduling::current(); });
            handOff.start([] {});
        }
        QCOMPARE(handing, (ThreadScheduling{SCHED_BATCH, ThreadScheduling::current().nice}));
    }

    void everyPieceHandedOnStartsWhileTheListIsBeingTaken_data()
    {
        QTest::addColumn<int>("keepLookingMs");
        QTest::newRow("looking for work throughout") << 10'000;
        QTest::newRow("asleep whenever the list was empty") << 0;
    }

    void everyPieceHandedOnStartsWhileTheListIsBeingTaken()
    {
        // Work handed on in bursts of different sizes while the handing thread empties the list,
        // now and then with a pause after which it may have gone to sleep: none is left waiting
        // on the list.
        QFETCH(int, keepLookingMs);
        std::atomic<int> started{0};
        int handed = 0;
        PoolHandOff handOff(
            [&started](std::function<void()> work) {
                work();
                ++started;
            },
            std::chrono::milliseconds(keepLookingMs));
        for (int burst = 0; burst < 300; ++burst) {
            for (int n = 0; n <= burst % 7; ++n, ++handed)
                handOff.start([] {});
            if (burst % 3 == 0)
                QThread::yieldCurrentThread();
            if (burst % 11 == 0)
                QThread::usleep(3000);
        }
        QTRY_COMPARE(started.load(), handed);
    }

    void whileWorkKeepsComingTheCallerNeverWakesTheHandingThread()
    {
        // Work handed on a millisecond apart, each piece taken before the next comes: the
        // handing thread finds it on its own. Woken each time it had emptied the list, it took
        // the interface's core at the call.
        std::atomic<int> started{0};
        PoolHandOff handOff([&started](std::function<void()> work) {
            work();
            ++started;
        });
        for (int n = 0; n < 50; ++n) {
            handOff.start([] {});
            QThread::usleep(1000);
        }
        QTRY_COMPARE(started.load(), 50);
        QVERIFY2(handOff.wakes() <= 2, qPrintable(QStringLiteral("woken %1 times").arg(handOff.wakes())));
    }

    void aHandingThreadWithNothingToDoSleepsUntilWorkComes()
    {
        // Nothing handed on for longer than it keeps looking: the handing thread stops looking
        // (no more wake-ups of its own), and the next piece of work wakes it and starts.
        std::atomic<pid_t> handing{0};
        std::atomic<int> started{0};
        PoolHandOff handOff(
            [&handing, &started](std::function<void()> work) {
                handing = gettid();
                work();
                ++started;
            },
            std::chrono::milliseconds(5));
        handOff.start([] {});
        QTRY_COMPARE(started.load(), 1);
        const auto switches = [&handing] {
            QFile status(QStringLiteral("/proc/self/task/%1/status").arg(handing.load()));
            if (!status.open(QIODevice::ReadOnly))
                return -1;
            for (const QByteArray &line : status.readAll().split('\n')) {
                if (line.startsWith("voluntary_ctxt_switches:"))
                    return line.mid(line.indexOf(':') + 1).trimmed().toInt();
            }
            return -1;
        };
        const auto quietFor50Ms = [&switches] {
            const int before = switches();
            QThread::msleep(50);
            return switches() - before <= 1;
        };
        QTRY_VERIFY_WITH_TIMEOUT(quietFor50Ms(), 5000);
        const int wakesBefore = handOff.wakes();
        handOff.start([] {});
        QTRY_COMPARE(started.load(), 2);
        QCOMPARE(handOff.wakes(), wakesBefore + 1);
    }

    void workStillBeingHandedOnStartsBeforeTheHandOffGoes()
    {
        QList<int> started; // written by the handing thread only, read once it has ended
        {
            PoolHandOff handOff([](std::function<void()> work) { work(); });
            for (int n = 0; n < 100; ++n)
                handOff.start([&started, n] { started.append(n); });
        }
        QList<int> handed(100);
        std::iota(handed.begin(), handed.end(), 0);
        QCOMPARE(started, handed);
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
        QTRY_VERIFY(faults.isFinished());
        QCOMPARE_LT(faults.result(), pictureBytes / pageBytes / 10);
    }
};

QTEST_GUILESS_MAIN(tst_ImageWorkPool)
#include "tst_imageworkpool.moc"
