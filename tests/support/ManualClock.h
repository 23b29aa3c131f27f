#pragma once

#include "Clock.h"

#include <QPointer>
#include <vector>

class SleepWaiter;

// A clock that moves only when the test says so. Sleeps end when advance() passes their
// deadline; advance() also runs the continuations it released, so after it returns every
// task woken by it has run up to its next suspension.
class ManualClock final : public Clock
{
public:
    explicit ManualClock(const QDateTime &start = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC));

    QDateTime now() const override { return m_wall; }
    qint64 elapsedMs(ClockKind kind) const override;
    QCoro::Task<bool> sleep(std::chrono::milliseconds duration, CancelToken token,
                            ClockKind kind) override;

    // Moves every clock forward by `ms`, waking due sleepers in deadline order.
    void advance(qint64 ms);
    // The computer sleeps for `ms`: wall and boot time move, the monotonic clock does not.
    void suspend(qint64 ms);
    // Number of sleeps still waiting.
    int pendingSleeps() const;

    // Delivers queued continuations (awaited signals resume through queued connections).
    static void flush();

private:
    struct Sleeper
    {
        qint64 deadline;
        ClockKind kind;
        QPointer<SleepWaiter> waiter;
    };
    bool wakeNextDue();

    QDateTime m_wall;
    qint64 m_monotonic = 1'000'000;
    qint64 m_boot = 2'000'000;
    std::vector<Sleeper> m_sleepers;
};
