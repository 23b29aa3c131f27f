#pragma once

#include <QtConcurrent/QtConcurrentRun>

#include <utility>

class QThreadPool;

// The threads that decode, scale and round the interface's pictures. They are kept apart from
// Qt's global pool on purpose: the raster painter splits large fills and smooth scaling of the
// GUI thread's frames into jobs on the global pool and waits for them, so a queue of decodes
// there would hold the frame until every queued picture is decoded.
namespace ImageWorkPool {

// The process-wide pool: as many threads as the processor has cores, so that a screen of
// pictures decodes in the time of one picture per core. From its first work on, each thread
// runs as a batch thread ten nice steps below the interface: the interface stays ahead of the
// pictures, and background jobs at the lowest priority leave them most of a core.
QThreadPool *shared();

// Schedules the calling thread so when it is one of the pool's threads and was not yet; any
// other thread (one that waits for work that had not started runs it itself) is left as it is.
void scheduleThisThread();

// Runs `function` on the shared pool; the future holds its result.
template <typename Function>
auto run(Function function)
{
    return QtConcurrent::run(shared(), [function = std::move(function)]() mutable {
        scheduleThisThread();
        return function();
    });
}

} // namespace ImageWorkPool
