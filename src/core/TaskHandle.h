#pragma once

#include "CancelToken.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QPointer>

#include <functional>
#include <memory>

// A started asynchronous task that its owner can cancel and await.
//
//   m_loop = TaskHandle::start([this](CancelToken token) -> QCoro::Task<> { ... });
//   m_loop.cancel();                  // the task sees token.isCancelled(), sleeps end early
//   co_await m_loop.waitForFinished();
//
// The task keeps running when the handle is dropped; handles compare by identity.
class TaskHandle
{
public:
    using Body = std::function<QCoro::Task<>(CancelToken)>;

    TaskHandle() = default;

    static TaskHandle start(Body body);

    bool isValid() const { return bool(m_state); }
    bool isCancelled() const { return m_state && m_state->cancelled; }
    bool isFinished() const { return !m_state || m_state->finished; }
    void cancel() const;
    CancelToken token() const { return CancelToken(m_state); }

    // Completes when the task has finished (at once for an empty or finished handle).
    QCoro::Task<> waitForFinished() const;

    friend bool operator==(const TaskHandle &a, const TaskHandle &b) { return a.m_state == b.m_state; }

private:
    std::shared_ptr<CancelState> m_state;
};
