#pragma once

#include "CancelToken.h"

#include <QObject>

#include <memory>

// One pending sleep: emits done(true) when its clock says the time is up, or done(false) as
// soon as the watched token is cancelled. Emits at most once.
class SleepWaiter : public QObject
{
    Q_OBJECT

public:
    explicit SleepWaiter(const CancelToken &token, QObject *parent = nullptr);

    bool isDone() const { return m_done; }
    void finish(bool completed);

Q_SIGNALS:
    void done(bool completed);

private:
    bool m_done = false;
};

// Owns a waiter from inside the coroutine that awaits it. The coroutine resumes from within the
// waiter's own signal delivery, so the waiter is deleted later, never during that delivery.
struct SleepWaiterDeleter
{
    void operator()(SleepWaiter *waiter) const { waiter->deleteLater(); }
};
using SleepWaiterPtr = std::unique_ptr<SleepWaiter, SleepWaiterDeleter>;
