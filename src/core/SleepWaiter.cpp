#include "SleepWaiter.h"

SleepWaiter::SleepWaiter(const CancelToken &token, QObject *parent)
    : QObject(parent)
{
    if (CancelState *state = token.state())
        connect(state, &CancelState::cancelRequested, this, [this] { finish(false); });
}

void SleepWaiter::finish(bool completed)
{
    if (m_done)
        return;
    m_done = true;
    Q_EMIT done(completed);
}
