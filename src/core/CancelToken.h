#pragma once

#include <QObject>
#include <memory>

// Shared state between a running task and whoever may cancel it.
class CancelState : public QObject
{
    Q_OBJECT

public:
    bool cancelled = false;
    bool finished = false;

    void requestCancel();
    void markFinished();

Q_SIGNALS:
    void cancelRequested();
    void finishedRunning();
};

// What a cancellable operation receives: it checks isCancelled() after each suspension, and
// waits (sleeps, network) end early when cancellation is requested. A default token is never
// cancelled.
class CancelToken
{
public:
    CancelToken() = default;
    explicit CancelToken(std::shared_ptr<CancelState> state)
        : m_state(std::move(state))
    {
    }

    // A fresh token whose cancellation is controlled by whoever keeps a copy.
    static CancelToken create() { return CancelToken(std::make_shared<CancelState>()); }

    bool isCancelled() const { return m_state && m_state->cancelled; }
    void cancel() const
    {
        if (m_state)
            m_state->requestCancel();
    }
    // Emits cancelRequested(); null for a token that can never be cancelled.
    CancelState *state() const { return m_state.get(); }

private:
    std::shared_ptr<CancelState> m_state;
};
