#pragma once

#include <QSemaphore>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

class QThread;

// Hands work on to a thread pool for a thread that must never wait for the pool's lock.
//
// A pool's threads take its lock between two pieces of work. When they run below the caller's
// priority, a busy machine takes the core from one of them while it holds the lock now and
// then, and a caller that starts work just then waits until the machine gives that thread the
// core back: on a machine busy with a build, 8 to 11 ms of a 16 ms frame. The caller here only
// puts the work on a list, without a lock; a thread of its own nice value takes the list and
// starts the work on the pool, and that thread is the one that waits, if anything does. Work is
// started in the order it was handed on.
//
// While work keeps coming, the handing thread looks at the list every `lookEvery` on its own,
// and the caller makes no system call at all. Woken each time it had emptied the list (many
// times a second while pictures are asked for), it had the interface lose its core at the call
// now and then, at times for a picture thread's whole turn (4 ms); beside a build the profile
// page's scroll had 30 frames over 16 ms in seven rounds against 19 without the wakes. Once
// nothing has come for `keepLooking` the handing thread sleeps, and the next caller wakes it.
class PoolHandOff final
{
public:
    // Whatever starts one piece of work on the pool (`pool->start(work)`).
    using Starter = std::function<void(std::function<void()>)>;

    // How often the handing thread looks at the list while work keeps coming.
    static constexpr std::chrono::milliseconds lookEvery{2};

    // The handing thread is made here and runs at the nice value of the thread that makes it;
    // it sleeps once nothing has come for `keepLooking`.
    explicit PoolHandOff(Starter starter, std::chrono::milliseconds keepLooking = std::chrono::milliseconds(100));
    // Starts what is still on the list, then ends the handing thread.
    ~PoolHandOff();

    PoolHandOff(const PoolHandOff &) = delete;
    PoolHandOff &operator=(const PoolHandOff &) = delete;

    // Never waits for a lock; wakes the handing thread only when it sleeps.
    void start(std::function<void()> work);

    // How many times start() has had to wake the handing thread.
    int wakes() const { return m_wakes.load(std::memory_order_relaxed); }

private:
    struct Work
    {
        std::function<void()> function;
        Work *next = nullptr;
    };

    void handOn();
    // The list as it stands, emptied, oldest first.
    Work *takeAll();
    // Starts `work` and what follows it, freeing the list.
    void startAll(Work *work);
    // Sleeps until a caller wakes the thread, unless work or the end came meanwhile.
    void sleepUntilWoken();

    Starter m_starter;
    const std::chrono::milliseconds m_keepLooking;
    std::atomic<Work *> m_newest{nullptr};
    std::atomic<bool> m_ending{false};
    std::atomic<bool> m_asleep{false};
    std::atomic<int> m_wakes{0};
    QSemaphore m_handed;
    std::unique_ptr<QThread> m_thread;
};
