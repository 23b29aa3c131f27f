#include "ImageWorkPool.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <latch>
#include <memory>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// Starts every thread of the pool at once and lowers each one's scheduling priority. On
// Linux a thread's nice value is its own, so the pool's threads give way to the GUI thread
// when the processor is busy (a screen of decodes no longer takes the cores a frame needs),
// and still use every core the GUI thread leaves idle. The threads never expire, so none is
// made again later at the normal priority.
void startWorkersBelowTheGuiThread(QThreadPool *pool)
{
    pool->setExpiryTimeout(-1);
    const int count = pool->maxThreadCount();
    auto started = std::make_shared<std::latch>(count);
    for (int i = 0; i < count; ++i) {
        pool->start([started] {
            setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()),
                        getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())) + ImageWorkPool::niceness);
            // Each start-up job holds its thread until all have one, so that every thread
            // of the pool runs one of them.
            started->arrive_and_wait();
        });
    }
}

} // namespace

QThreadPool *ImageWorkPool::shared()
{
    static QThreadPool *const pool = [] {
        auto *made = new QThreadPool;
        made->setObjectName(QStringLiteral("ImageWorkPool"));
        made->setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
        startWorkersBelowTheGuiThread(made);
        // Pictures still being made finish before the application's objects go.
        qAddPostRoutine([] { shared()->waitForDone(); });
        return made;
    }();
    return pool;
}
