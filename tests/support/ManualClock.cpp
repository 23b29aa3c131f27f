#include "ManualClock.h"

#include "SleepWaiter.h"

#include <QCoreApplication>
#include <QCoroSignal>

#include <algorithm>
#include <memory>

ManualClock::ManualClock(const QDateTime &start)
    : m_wall(start)
{
}

qint64 ManualClock::elapsedMs(ClockKind kind) const
{
    return kind == ClockKind::BootTime ? m_boot : m_monotonic;
}

QCoro::Task<bool> ManualClock::sleep(std::chrono::milliseconds duration, CancelToken token,
                                     ClockKind kind)
{
    if (token.isCancelled())
        co_return false;
    SleepWaiterPtr waiter(new SleepWaiter(token));
    m_sleepers.push_back({elapsedMs(kind) + duration.count(), kind, waiter.get()});
    const bool completed = co_await qCoro(waiter.get(), &SleepWaiter::done);
    co_return completed;
}

void ManualClock::flush()
{
    for (int i = 0; i < 100; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

bool ManualClock::wakeNextDue()
{
    std::erase_if(m_sleepers, [](const Sleeper &s) { return !s.waiter || s.waiter->isDone(); });
    auto due = m_sleepers.end();
    for (auto it = m_sleepers.begin(); it != m_sleepers.end(); ++it) {
        if (it->deadline <= elapsedMs(it->kind) && (due == m_sleepers.end() || it->deadline < due->deadline))
            due = it;
    }
    if (due == m_sleepers.end())
        return false;
    QPointer<SleepWaiter> waiter = due->waiter;
    m_sleepers.erase(due);
    if (waiter)
        waiter->finish(true);
    flush();
    return true;
}

void ManualClock::advance(qint64 ms)
{
    // Step to each deadline in turn so that sleeps started by woken tasks see the right time.
    const qint64 targetMono = m_monotonic + ms;
    const qint64 targetBoot = m_boot + ms;
    const QDateTime targetWall = m_wall.addMSecs(ms);
    flush();
    while (true) {
        std::erase_if(m_sleepers, [](const Sleeper &s) { return !s.waiter || s.waiter->isDone(); });
        qint64 step = targetMono - m_monotonic;
        for (const Sleeper &s : m_sleepers) {
            const qint64 remaining = s.deadline - elapsedMs(s.kind);
            if (remaining >= 0 && remaining < step)
                step = remaining;
        }
        m_monotonic += step;
        m_boot += step;
        m_wall = m_wall.addMSecs(step);
        while (wakeNextDue()) {
        }
        if (m_monotonic >= targetMono)
            break;
    }
    m_boot = targetBoot;
    m_wall = targetWall;
    flush();
}

void ManualClock::suspend(qint64 ms)
{
    m_boot += ms;
    m_wall = m_wall.addMSecs(ms);
    while (wakeNextDue()) {
    }
    flush();
}

int ManualClock::pendingSleeps() const
{
    return int(std::count_if(m_sleepers.begin(), m_sleepers.end(),
                             [](const Sleeper &s) { return s.waiter && !s.waiter->isDone(); }));
}
