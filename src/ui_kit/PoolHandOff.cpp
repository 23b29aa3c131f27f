#include "PoolHandOff.h"

#include <QThread>

#include <utility>

#include <sched.h>

PoolHandOff::PoolHandOff(Starter starter)
    : m_starter(std::move(starter))
    , m_thread(QThread::create([this] { handOn(); }))
{
    m_thread->setObjectName(QStringLiteral("PoolHandOff"));
    m_thread->start(QThread::InheritPriority);
}

PoolHandOff::~PoolHandOff()
{
    m_ending.store(true, std::memory_order_release);
    m_handed.release();
    m_thread->wait();
}

void PoolHandOff::start(std::function<void()> work)
{
    auto *added = new Work{std::move(work)};
    // Once on the list the work may be taken and gone at once: only `older` is read after.
    Work *older = m_newest.load(std::memory_order_relaxed);
    do {
        added->next = older;
    } while (!m_newest.compare_exchange_weak(older, added, std::memory_order_release, std::memory_order_relaxed));
    // The handing thread takes the whole list each time it wakes, so it is woken only when the
    // list was empty: the rest of a frame's work costs the interface no system call (where the
    // machine may take its core). A semaphore's release takes no lock on Linux (a futex).
    if (!older)
        m_handed.release();
}

PoolHandOff::Work *PoolHandOff::takeAll()
{
    Work *newestFirst = m_newest.exchange(nullptr, std::memory_order_acquire);
    Work *oldestFirst = nullptr;
    while (newestFirst) {
        Work *older = newestFirst->next;
        newestFirst->next = oldestFirst;
        oldestFirst = newestFirst;
        newestFirst = older;
    }
    return oldestFirst;
}

void PoolHandOff::handOn()
{
    // A batch thread: woken, it waits for a free core or the end of the running thread's turn
    // rather than taking the core from the interface that woke it. Same nice value, same share.
    const sched_param batch{};
    sched_setscheduler(0, SCHED_BATCH, &batch);
    for (;;) {
        m_handed.acquire();
        // Each release is a list that was empty getting work, or the end.
        const bool ending = m_ending.load(std::memory_order_acquire);
        Work *work = takeAll();
        while (work) {
            m_starter(std::move(work->function));
            Work *next = work->next;
            delete work;
            work = next;
        }
        if (ending)
            return;
    }
}
