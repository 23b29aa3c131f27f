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
// pictures decodes in the time of one picture per core.
QThreadPool *shared();

// Lowers the calling thread's scheduling priority to a nice value of `niceness` (once per
// thread), so that a core it shares with the GUI thread, or with the raster painter's helpers
// the GUI thread waits for, goes to them first. Pictures still get every core the interface
// leaves idle.
void yieldToInterface();
inline constexpr int niceness = 10;

// Runs `function` on the shared pool at that lower priority; the future holds its result.
template <typename Function>
auto run(Function function)
{
    return QtConcurrent::run(shared(), [function = std::move(function)]() mutable {
        yieldToInterface();
        return function();
    });
}

} // namespace ImageWorkPool
