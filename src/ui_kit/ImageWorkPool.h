#pragma once

#include <QtConcurrent/QtConcurrentRun>

#include <utility>

class QThreadPool;

// The threads that decode, scale and round the interface's pictures. They are kept apart from
// Qt's global pool on purpose: the raster painter splits large fills and smooth scaling of the
// GUI thread's frames into jobs on the global pool and waits for them, so a queue of decodes
// there would hold the frame until every queued picture is decoded.
namespace ImageWorkPool {

// How a picture thread is scheduled: a batch thread a few nice steps below the interface, with
// a short slice.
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
