#include "ImageWorkPool.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

namespace {

// Idle priority (SCHED_IDLE) kept the interface ahead but gave pictures only what every other
// program left: beside two busy loops at the lowest nice level, thumbnails took seven times as
// long. A batch thread ten nice steps down has about a tenth of the interface's share where both
// want a core, yet about seven times the share of a program at nice 19; as a batch thread it
// never takes the core from a thread that wakes, and its short slice bounds how long a woken
// interface thread waits for its turn.
constexpr int pictureThreadNice = 10;
constexpr quint64 pictureThreadSliceNs = 500'000;

// The argument of sched_setattr(2) in its first form, which every kernel since 3.14 reads; the C
// library of Debian 12 has no declaration of the call.
struct PictureThreadSchedule
{
    quint32 size = sizeof(PictureThreadSchedule);
    quint32 policy = SCHED_BATCH;
    quint64 flags = 0;
    qint32 nice = pictureThreadNice;
    quint32 priority = 0;
    quint64 runtime = 0; // for a normal thread: the length of its slice
    quint64 deadline = 0;
    quint64 period = 0;
};

} // namespace

QThreadPool *ImageWorkPool::shared()
{
    static QThreadPool *const pool = [] {
        auto *made = new QThreadPool;
        made->setObjectName(QStringLiteral("ImageWorkPool"));
        made->setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
        // Pictures still being made finish before the application's objects go.
        qAddPostRoutine([] { shared()->waitForDone(); });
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
    PictureThreadSchedule schedule;
    // Systems that do not know a slice of a normal thread's own take the rest without it.
    schedule.runtime = pictureThreadSliceNs;
    if (::syscall(SYS_sched_setattr, 0, &schedule, 0) == 0)
        return;
    schedule.runtime = 0;
    ::syscall(SYS_sched_setattr, 0, &schedule, 0);
}
