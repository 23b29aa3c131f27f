#pragma once

#include "ImageWorkResult.h"

#include <QCoreApplication>
#include <QObject>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

class QThreadPool;

// The threads that decode, scale and round the interface's pictures. They are kept apart from
// Qt's global pool on purpose: the raster painter splits large fills and smooth scaling of the
// GUI thread's frames into jobs on the global pool and waits for them, so a queue of decodes
// there would hold the frame until every queued picture is decoded.
namespace ImageWorkPool {

// How a picture thread is scheduled: a batch thread a few nice steps below the interface, with
// a long slice.
struct ThreadSchedule
{
    int policy = 0;
    int nice = 0;
    quint64 sliceNs = 0;

    bool operator==(const ThreadSchedule &) const = default;
};

// The schedule of a picture thread in a process whose interface runs at `interfaceNice`: the
// interface stays ahead of the pictures, while background jobs at a low priority (builds, or
// anything at nice 19) leave them a fair part of a core.
ThreadSchedule pictureThreadSchedule(int interfaceNice);

// The process-wide pool: as many threads as the processor has cores, so that a screen of
// pictures decodes in the time of one picture per core. From its first work on, each thread
// runs as `pictureThreadSchedule` says for the interface's nice value when the pool was made.
// From the pool's making on, the process keeps freed pictures' memory for the next pictures
// rather than handing it back to the system.
QThreadPool *shared();

// Schedules the calling thread so when it is one of the pool's threads and was not yet; any
// other thread (one that waits for work that had not started runs it itself) is left as it is.
void scheduleThisThread();

// On the interface's thread (the application object's), the object there that work done for
// it is handed to, made on the first call and gone with the application; elsewhere null.
QObject *interfaceReceiver();

// On the interface's thread, starts `work` on the shared pool without ever waiting for the
// pool's lock, which its low-priority threads hold between two pieces of work (PoolHandOff).
void startForTheInterface(std::function<void()> work);

// Runs `function` on the shared pool; the future holds its result.
//
// Asked for on the interface's thread, the picture thread hands the result back to that thread
// as an event, and the interface's thread puts it in the future itself: the future's lock is
// then only ever taken there. A picture thread that held it while it reported (it posts the
// future's events under it, and a system call on the way is where a busy machine takes the
// core from a low-priority thread) kept the interface waiting for the rest of its turn, at
// times several milliseconds of a frame. Such a future is finished only once the interface's
// thread handles its events: wait for it with co_await, never by blocking. Asked for on any
// other thread, the future is the pool's own. The interface's thread hands its work to the pool
// through startForTheInterface().
template <typename Function>
auto run(Function function)
{
    using Result = std::invoke_result_t<Function &>;
    QObject *receiver = interfaceReceiver();
    if (!receiver) {
        return QtConcurrent::run(shared(), [function = std::move(function)]() mutable {
            scheduleThisThread();
            return function();
        });
    }
    auto promise = std::make_shared<QPromise<Result>>();
    promise->start();
    QFuture<Result> future = promise->future();
    // Made here, on the interface's thread, and posted back by the picture thread. The work
    // always runs: the hand-off and the pool start everything they were given before they go.
    auto *delivery = new ImageWorkResult<Result, Function>(std::move(function), std::move(promise));
    startForTheInterface([delivery, receiver] {
        scheduleThisThread();
        delivery->run();
        QCoreApplication::postEvent(receiver, delivery);
    });
    return future;
}

} // namespace ImageWorkPool
