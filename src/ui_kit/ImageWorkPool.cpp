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
        // Pictures still being made finish before the application's objects go.
        qAddPostRoutine([] { shared()->waitForDone(); });
        return made;
    }();
    return pool;
}
