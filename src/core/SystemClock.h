#pragma once

#include "Clock.h"

// The computer's clocks: wall time, CLOCK_MONOTONIC and CLOCK_BOOTTIME. Boot-time sleeps use a
// timerfd on CLOCK_BOOTTIME, so a wait that spans a suspend ends on time after resume.
class SystemClock final : public Clock
{
public:
    QDateTime now() const override;
    qint64 elapsedMs(ClockKind kind) const override;
    QCoro::Task<bool> sleep(std::chrono::milliseconds duration, CancelToken token,
                            ClockKind kind) override;
};
