#include "ImageWorkPool.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <algorithm>

QThreadPool *ImageWorkPool::shared()
{
    static QThreadPool *const pool = [] {
        auto *made = new QThreadPool;
        made->setObjectName(QStringLiteral("ImageWorkPool"));
        made->setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
        // Idle priority is SCHED_IDLE on Linux: a thread of the interface that wakes takes the
        // core from a picture thread at once, and a core that runs only picture threads counts
        // as free when the scheduler places it. A nice value lowers only the share: a woken GUI
        // thread still waited up to a scheduler tick (4 ms) behind a decode on its core while
        // another core stood idle. Pictures get every core the interface leaves free.
        made->setThreadPriority(QThread::IdlePriority);
        // Pictures still being made finish before the application's objects go.
        qAddPostRoutine([] { shared()->waitForDone(); });
        return made;
    }();
    return pool;
}
