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
// pictures decodes in the time of one picture per core, each at idle priority, so that the GUI
// thread and the raster painter's helpers it waits for never wait for a picture.
QThreadPool *shared();

// Runs `function` on the shared pool, whose threads run at idle priority; the future holds its
// result.
template <typename Function>
auto run(Function function)
{
    return QtConcurrent::run(shared(), std::move(function));
}

} // namespace ImageWorkPool
