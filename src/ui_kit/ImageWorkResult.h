#pragma once

#include "ImageWorkDelivery.h"

#include <QPromise>

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

// The result of one piece of picture work (`Function`, giving `Result`) on its way back to the
// interface's thread, with the work itself: what the work held (often pictures and bytes the
// interface made) is freed with the event, on the interface's thread, after the promise has
// its result.
template <typename Result, typename Function>
class ImageWorkResult final : public ImageWorkDelivery
{
public:
    explicit ImageWorkResult(std::shared_ptr<QPromise<Result>> promise)
        : m_promise(std::move(promise))
    {
    }

    // On the picture thread: runs `function` and keeps its result and the function.
    void run(Function &function)
    {
        if constexpr (std::is_void_v<Result>)
            function();
        else
            m_result.emplace(function());
        m_spent.emplace(std::move(function));
    }

    void deliver() override
    {
        if constexpr (!std::is_void_v<Result>) {
            if (m_result)
                m_promise->addResult(std::move(*m_result));
        }
        m_promise->finish();
    }

private:
    using Kept = std::conditional_t<std::is_void_v<Result>, std::monostate, Result>;

    std::shared_ptr<QPromise<Result>> m_promise;
    std::optional<Kept> m_result;
    std::optional<Function> m_spent;
};
