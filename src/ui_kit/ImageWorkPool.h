#pragma once

class QThreadPool;

// The threads that decode, scale and round the interface's pictures. They are kept apart from
// Qt's global pool on purpose: the raster painter splits large fills and smooth scaling of the
// GUI thread's frames into jobs on the global pool and waits for them, so a queue of decodes
// there would hold the frame until every queued picture is decoded.
namespace ImageWorkPool {

// The process-wide pool: a quarter of the processor's cores, at least one. Qt scales a decoded
// picture in slices on its global pool too, so more decoders at once would crowd it again.
QThreadPool *shared();

} // namespace ImageWorkPool
