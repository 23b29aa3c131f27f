#include "TaskHandle.h"

namespace {

QCoro::Task<> runBody(std::shared_ptr<CancelState> state, TaskHandle::Body body)
{
    co_await body(CancelToken(state));
    state->markFinished();
}

QCoro::Task<> waitFor(std::shared_ptr<CancelState> state)
{
    if (!state || state->finished)
        co_return;
    co_await qCoro(state.get(), &CancelState::finishedRunning);
}

} // namespace

TaskHandle TaskHandle::start(Body body)
{
    TaskHandle handle;
    handle.m_state = std::make_shared<CancelState>();
    runBody(handle.m_state, std::move(body)); // runs on; the frame frees itself when done
    return handle;
}

void TaskHandle::cancel() const
{
    if (m_state)
        m_state->requestCancel();
}

QCoro::Task<> TaskHandle::waitForFinished() const
{
    return waitFor(m_state);
}
