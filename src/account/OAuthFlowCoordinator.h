#pragma once

#include "CancellationError.h"
#include "TaskHandle.h"

#include <QCoroTask>

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

// Runs at most one browser sign-in at a time in the process, and lets sign-out stop the one
// that runs. The flow itself is a cancellable task that the coordinator owns: a caller awaiting
// run() does not own it, and only stop() cancels it.
template<typename Result, typename Error>
class OAuthFlowCoordinator
{
public:
    enum class FlowError { alreadyInProgress };
    using Failure = std::variant<FlowError, CancellationError, Error>;
    using Outcome = std::expected<Result, Error>;
    using Operation = std::function<QCoro::Task<Outcome>(CancelToken)>;

    bool isRunning() const { return m_task.isValid(); }

    // Runs `operation` as the one flow, or fails at once with alreadyInProgress.
    QCoro::Task<std::expected<Result, Failure>> run(Operation operation)
    {
        if (m_task.isValid())
            co_return std::unexpected(Failure(FlowError::alreadyInProgress));
        auto outcome = std::make_shared<std::optional<Outcome>>();
        const TaskHandle task = TaskHandle::start([operation, outcome](CancelToken token) {
            return execute(operation, outcome, token);
        });
        m_task = task;
        co_await task.waitForFinished();
        if (m_task == task)
            m_task = {};
        if (task.isCancelled() || !outcome->has_value())
            co_return std::unexpected(Failure(CancellationError{}));
        if (!outcome->value())
            co_return std::unexpected(Failure(std::move(outcome->value().error())));
        co_return std::move(*outcome->value());
    }

    // Cancels the running flow, if any, calls `endBrowserWindow` so a flow waiting for the user
    // finishes at once, and waits until the flow has finished.
    QCoro::Task<> stop(std::function<void()> endBrowserWindow = {})
    {
        const TaskHandle task = m_task;
        if (!task.isValid())
            co_return;
        task.cancel();
        if (endBrowserWindow)
            endBrowserWindow();
        co_await task.waitForFinished();
        if (m_task == task)
            m_task = {};
    }

private:
    static QCoro::Task<> execute(Operation operation, std::shared_ptr<std::optional<Outcome>> outcome,
                                 CancelToken token)
    {
        *outcome = co_await operation(token);
    }

    TaskHandle m_task;
};
