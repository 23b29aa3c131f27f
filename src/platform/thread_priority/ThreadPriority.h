#pragma once

// How much of a busy processor the calling thread gets, next to the threads that draw the
// interface. Linux keeps a nice value per thread; a thread starts with the value of the thread
// that made it, and a user without the right to raise priorities can lower a thread's share but
// never give it back. Qt's own thread priorities do not help here: for the normal scheduling
// class Linux ignores them, and QThread::IdlePriority runs a thread only when a core is idle,
// which starves it on a loaded machine.
namespace ThreadPriority {

// The calling thread's nice value (0 normally; higher yields to lower).
int niceness();

// Lowers the calling thread's share for the rest of its life, `steps` nice values below its
// current one (at most 19, the lowest). Threads it makes afterwards start that low too. Returns
// false when the system refused, leaving the thread as it was.
bool lowerCallingThread(int steps);

} // namespace ThreadPriority
