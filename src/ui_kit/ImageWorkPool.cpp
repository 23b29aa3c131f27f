#include "ImageWorkPool.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cerrno>

#include <sys/resource.h>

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

void ImageWorkPool::yieldToInterface()
{
    // On Linux a nice value belongs to a thread, and 0 names the calling one. A thread may always
    // lower its own priority; where that fails it keeps the one it has, which only costs speed.
    thread_local const bool lowered = [] {
        errno = 0;
        const int now = getpriority(PRIO_PROCESS, 0);
        return errno == 0 && now < niceness && setpriority(PRIO_PROCESS, 0, niceness) == 0;
    }();
    Q_UNUSED(lowered);
}
