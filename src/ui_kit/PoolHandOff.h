#pragma once

#include <QSemaphore>

#include <atomic>
#include <functional>
#include <memory>

class QThread;

// Hands work on to a thread pool for a thread that must never wait for the pool's lock.
//
// A pool's threads take its lock between two pieces of work. When they run below the caller's
// priority, a busy machine takes the core from one of them while it holds the lock now and
// then, and a caller that starts work just then waits until the machine gives that thread the
// core back: on a machine busy with a build, 8 to 11 ms of a 16 ms frame. The caller here only
// puts the work on a list, without a lock, and wakes a thread of its own nice value that starts
// it on the pool; that thread is the one that waits, if anything does. The handing thread is a
// batch thread, so waking it never takes the core from the caller. Work is started in the order
// it was handed on.
class PoolHandOff final
{
public:
    // Whatever starts one piece of work on the pool (`pool->start(work)`).
    using Starter = std::function<void(std::function<void()>)>;

    // The handing thread is made here and runs at the nice value of the thread that makes it.
    explicit PoolHandOff(Starter starter);
    // Starts what is still on the list, then ends the handing thread.
    ~PoolHandOff();

    PoolHandOff(const PoolHandOff &) = delete;
    PoolHandOff &operator=(const PoolHandOff &) = delete;

    // Never waits for a lock.
    void start(std::function<void()> work);

private:
    struct Work
    {
        std::function<void()> function;
        Work *next = nullptr;
    };

    void handOn();
    // The list as it stands, emptied, oldest first.
    Work *takeAll();

    Starter m_starter;
    std::atomic<Work *> m_newest{nullptr};
    std::atomic<bool> m_ending{false};
    QSemaphore m_handed;
    std::unique_ptr<QThread> m_thread;
};
