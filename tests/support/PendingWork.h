#pragma once

#include "ManualClock.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace PendingWork {

// Lets what is already under way inside this process finish: work on the global thread pool,
// the events it posts back, and the continuations those release, a few hand-offs deep. A test
// that shows something did NOT happen calls it where it would have happened, instead of
// sleeping. (Answers over a socket are not covered: see BackendRoundTrip.h.)
inline void finish()
{
    for (int handOff = 0; handOff < 5; ++handOff) {
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        ManualClock::flush();
    }
}

} // namespace PendingWork
