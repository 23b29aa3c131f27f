#include "ImageWorkPool.h"

#include "ThreadPriority.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <latch>
#include <memory>

namespace {

// Makes every thread of `pool` now, from the calling thread, runs `prepare` first on each, and
// keeps them for the pool's life: no thread of it is made later by another thread. Each job
// holds its thread only until all have been handed out, so that the pool makes a thread for
// each of them; a job that had to queue behind the pool's running work returns at once.
void startEveryThread(QThreadPool *pool, void (*prepare)())
{
    pool->setExpiryTimeout(-1);
    auto handedOut = std::make_shared<std::latch>(1);
    for (int i = 0; i < pool->maxThreadCount(); ++i) {
        pool->start([handedOut, prepare] {
            prepare();
            handedOut->wait();
        });
    }
    handedOut->count_down();
}

void yieldToTheGuiThread()
{
    ThreadPriority::lowerCallingThread(ImageWorkPool::niceness);
}

} // namespace

QThreadPool *ImageWorkPool::shared()
{
    static QThreadPool *const pool = [] {
        startEveryThread(QThreadPool::globalInstance(), [] {});
        auto *made = new QThreadPool;
        made->setObjectName(QStringLiteral("ImageWorkPool"));
        made->setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
        startEveryThread(made, yieldToTheGuiThread);
        // Pictures still being made finish before the application's objects go.
        qAddPostRoutine([] { shared()->waitForDone(); });
        return made;
    }();
    return pool;
}
