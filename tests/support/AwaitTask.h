#pragma once

#include <QCoroTask>

// Runs a task to its end, letting events run meanwhile.
template<typename T>
T await(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}
