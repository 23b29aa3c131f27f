#include "ImageWorkPool.h"

#include "ImageWorkReceiver.h"
#include "PoolHandOff.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <cerrno>
#include <malloc.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

namespace {

// How far below the interface pictures run. Idle priority (SCHED_IDLE) gave pictures only what
// every other program left: beside two busy loops at nice 19, thumbnails took seven times as
// long. Ten steps down left them about a tenth of a core beside each build job at nice 0, so a
// grid's tiles still waited on a machine busy with a build. Five steps down a picture thread has
// about a quarter of the share of the thread it shares a core with at the interface's priority:
// where both want the core the interface keeps three quarters of it, and as a batch thread it
// never takes the core from a thread that wakes.
//
// The slice is long on purpose. The scheduler (EEVDF, Linux 6.6 on) gives the core to the
// thread whose turn ends first, reckoned from its slice: a short slice put a picture thread's
// turn ahead of the interface's, so a woken interface waited for the picture thread to hand the
// core back, which it does only at the next tick (4 ms on many kernels). With a long one the
// interface's turn comes first. Beside a build, the library grid's scroll had 11, 3 and 25
// frames over 16 ms in three rounds against 38, 24 and 44 with half a millisecond. The share
// of the core does not change with it.
constexpr int pictureThreadNiceSteps = 5;
constexpr quint64 pictureThreadSliceNs = 50'000'000;
constexpr int lowestPriorityNice = 19;

// The argument of sched_setattr(2) in its first form, which every kernel since 3.14 reads; the C
// library of Debian 12 has no declaration of the call.
struct PictureThreadAttributes
{
    quint32 size = sizeof(PictureThreadAttributes);
    quint32 policy = 0;
    quint64 flags = 0;
    qint32 nice = 0;
    quint32 priority = 0;
    quint64 runtime = 0; // for a normal thread: the length of its slice
    quint64 deadline = 0;
    quint64 period = 0;
};

// The nice value of the process's main thread, which runs the interface.
int interfaceNice()
{
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, getpid());
    return errno == 0 ? nice : 0;
}

// Freed pictures' memory is kept for the next pictures. The C library otherwise hands a picture
// of 128 KB or more straight back to the system when it is freed, and the free space above a
// thread's heap soon after; each new picture then lands in fresh memory, which the system maps
// and clears a page at a time. On a virtual machine that took three times as long as decoding a
// thumbnail. Up to 64 MB of freed memory stays with each heap (a screen of thumbnails is a few
// MB), and a picture up to 32 MB comes from the heap.
void keepFreedPictureMemory()
{
    constexpr int heapPictureLimit = 32 * 1024 * 1024;
    constexpr int keptFreeMemory = 64 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, heapPictureLimit);
    mallopt(M_TRIM_THRESHOLD, keptFreeMemory);
}

// The object on the interface's thread that finished work is handed to.
QObject *&interfaceReceiverSlot()
{
    static QObject *receiver = nullptr;
    return receiver;
}

// The interface's way to the pool, made the first time it asks for work.
PoolHandOff *&interfaceHandOffSlot()
{
    static PoolHandOff *handOff = nullptr;
    return handOff;
}

int &poolInterfaceNice()
{
    static int nice = 0;
    return nice;
}

} // namespace

ImageWorkPool::ThreadSchedule ImageWorkPool::pictureThreadSchedule(int interfaceNice)
{
    return {SCHED_BATCH, std::min(interfaceNice + pictureThreadNiceSteps, lowestPriorityNice), pictureThreadSliceNs};
}

QThreadPool *ImageWorkPool::shared()
{
    static QThreadPool *const pool = [] {
        poolInterfaceNice() = interfaceNice();
        keepFreedPictureMemory();
        auto *made = new QThreadPool;
        made->setObjectName(QStringLiteral("ImageWorkPool"));
        made->setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
        // Work still on its way to the pool is started, and pictures still being made finish,
        // before the application's objects go. Results handed to the interface and not yet
        // taken go with their receiver, which finishes their futures as cancelled; left to the
        // application's last clean-up, they would finish them while it holds the lock that
        // finishing needs.
        qAddPostRoutine([] {
            delete std::exchange(interfaceHandOffSlot(), nullptr);
            shared()->waitForDone();
            delete std::exchange(interfaceReceiverSlot(), nullptr);
        });
        return made;
    }();
    return pool;
}

void ImageWorkPool::scheduleThisThread()
{
    thread_local bool scheduled = false;
    if (scheduled || !shared()->contains(QThread::currentThread()))
        return;
    scheduled = true;
    const ThreadSchedule wanted = pictureThreadSchedule(poolInterfaceNice());
    PictureThreadAttributes attributes;
    attributes.policy = quint32(wanted.policy);
    attributes.nice = wanted.nice;
    // Systems that do not know a slice of a normal thread's own take the rest without it.
    attributes.runtime = wanted.sliceNs;
    if (::syscall(SYS_sched_setattr, 0, &attributes, 0) == 0)
        return;
    attributes.runtime = 0;
    ::syscall(SYS_sched_setattr, 0, &attributes, 0);
}

void ImageWorkPool::startForTheInterface(std::function<void()> work)
{
    QThreadPool *pool = shared(); // first, so that the hand-off goes before the pool's last work
    PoolHandOff *&handOff = interfaceHandOffSlot();
    if (!handOff)
        handOff = new PoolHandOff([pool](std::function<void()> piece) { pool->start(std::move(piece)); });
    handOff->start(std::move(work));
}

QObject *ImageWorkPool::interfaceReceiver()
{
    const QCoreApplication *application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        return nullptr;
    shared(); // first, so that the receiver goes after the pool's last work
    QObject *&receiver = interfaceReceiverSlot();
    if (!receiver)
        receiver = new ImageWorkReceiver;
    return receiver;
}
