#include "SystemClock.h"

#include "SleepWaiter.h"

#include <QCoroSignal>
#include <QSocketNotifier>
#include <QTimer>

#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <memory>

namespace {

qint64 clockMs(clockid_t id)
{
    timespec ts{};
    clock_gettime(id, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Arms a one-shot CLOCK_BOOTTIME timer that finishes `waiter`; owned by the waiter.
bool armBootTimer(SleepWaiter *waiter, std::chrono::milliseconds duration)
{
    const int fd = timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd < 0)
        return false;
    itimerspec timeout{};
    const auto ms = std::max<qint64>(duration.count(), 1);
    timeout.it_value.tv_sec = ms / 1000;
    timeout.it_value.tv_nsec = (ms % 1000) * 1000000;
    if (timerfd_settime(fd, 0, &timeout, nullptr) != 0) {
        ::close(fd);
        return false;
    }
    auto *notifier = new QSocketNotifier(fd, QSocketNotifier::Read, waiter);
    QObject::connect(notifier, &QSocketNotifier::activated, waiter, [waiter, notifier] {
        notifier->setEnabled(false);
        waiter->finish(true);
    });
    QObject::connect(notifier, &QObject::destroyed, [fd] { ::close(fd); });
    return true;
}

} // namespace

Clock *Clock::system()
{
    static SystemClock clock;
    return &clock;
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTimeUtc();
}

qint64 SystemClock::elapsedMs(ClockKind kind) const
{
    return clockMs(kind == ClockKind::BootTime ? CLOCK_BOOTTIME : CLOCK_MONOTONIC);
}

QCoro::Task<bool> SystemClock::sleep(std::chrono::milliseconds duration, CancelToken token,
                                     ClockKind kind)
{
    if (token.isCancelled())
        co_return false;
    SleepWaiterPtr waiter(new SleepWaiter(token));
    if (kind != ClockKind::BootTime || !armBootTimer(waiter.get(), duration)) {
        auto *timer = new QTimer(waiter.get());
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, waiter.get(), [w = waiter.get()] { w->finish(true); });
        timer->start(duration);
    }
    const bool completed = co_await qCoro(waiter.get(), &SleepWaiter::done);
    co_return completed;
}
