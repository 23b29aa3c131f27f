#include "ThreadPriority.h"

#include <algorithm>
#include <cerrno>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// On Linux PRIO_PROCESS with a thread id addresses that one thread, not its whole process.
id_t callingThread()
{
    return static_cast<id_t>(gettid());
}

constexpr int lowestNiceness = 19;

} // namespace

int ThreadPriority::niceness()
{
    errno = 0;
    const int value = getpriority(PRIO_PROCESS, callingThread());
    return errno == 0 ? value : 0;
}

bool ThreadPriority::lowerCallingThread(int steps)
{
    const int wanted = std::min(lowestNiceness, niceness() + std::max(0, steps));
    return setpriority(PRIO_PROCESS, callingThread(), wanted) == 0;
}
