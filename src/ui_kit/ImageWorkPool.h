#pragma once

class QThreadPool;

// The threads that decode, scale and round the interface's pictures. They are kept apart from
// Qt's global pool on purpose: the raster painter splits large fills and smooth scaling of the
// GUI thread's frames into jobs on the global pool and waits for them, so a queue of decodes
// there would hold the frame until every queued picture is decoded.
namespace ImageWorkPool {

// The process-wide pool: one thread fewer than the processor has cores (at least one), each
// scheduled `niceness` steps below the thread that first asks for the pool, so that a screen of
// decodes leaves the GUI thread a core and yields to its frames on a busy processor, yet still
// runs at once on an idle core. Asking for it also makes every thread of Qt's global pool from
// the asking thread and keeps them: a picture thread's smooth scaling spreads over that pool,
// and a thread it made there would start as low as itself and later hold up the frames' fills.
QThreadPool *shared();

// How many nice steps below the thread that first asks for the pool its threads run.
inline constexpr int niceness = 4;

} // namespace ImageWorkPool
