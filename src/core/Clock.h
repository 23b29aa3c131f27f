#pragma once

#include "CancelToken.h"

#include <QCoroTask>
#include <QDateTime>

#include <chrono>

enum class ClockKind {
    Monotonic, // stops while the computer sleeps
    BootTime,  // keeps counting through suspend
};

// Time as the app sees it. Code that waits or stamps takes a Clock so tests can inject a
// manual one and never wait for real time.
class Clock
{
public:
    virtual ~Clock() = default;

    virtual QDateTime now() const = 0;
    virtual qint64 elapsedMs(ClockKind kind) const = 0;

    // Completes with true after `duration` on the given clock, or with false as soon as
    // `token` is cancelled (at once when it already is).
    virtual QCoro::Task<bool> sleep(std::chrono::milliseconds duration, CancelToken token = {},
                                    ClockKind kind = ClockKind::Monotonic) = 0;

    // The real clock of the computer.
    static Clock *system();
};
