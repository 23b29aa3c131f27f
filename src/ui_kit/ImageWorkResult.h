#pragma once

#include "ImageWorkDelivery.h"

#include <QPromise>

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

// One piece of picture work (`Function`, giving `Result`) and, once it has run, its result on
// the way back to the interface's thread. The work lives in the event from the start: what it
// holds (often pictures and bytes the interface made) is freed with the event, on the
// interface's thread, after the promise has its result, and what the pool is given is two
// pointers, which need no memory of their own.
template <typename Result, typename Function>
class ImageWorkResult final : public ImageWorkDelivery
{
public:
    ImageWorkResult(Function function, std::shared_ptr<QPromise<Result>> promise)
        : m_function(std::move(function))
        , m_promise(std::move(promise))
    {
    }

    // On the picture thread: runs the work and keeps its result.
    void run()
    {
        if constexpr (std::is_void_v<Result>)
            m_function();
        else
            m_result.emplace(m_function());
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

    Function m_function;
    std::shared_ptr<QPromise<Result>> m_promise;
    std::optional<Kept> m_result;
};
