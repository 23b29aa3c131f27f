#include "PoolHandOff.h"

#include <QThread>

#include <utility>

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
    added->next = m_newest.load(std::memory_order_relaxed);
    while (!m_newest.compare_exchange_weak(added->next, added, std::memory_order_release, std::memory_order_relaxed)) {
    }
    // A semaphore's release takes no lock on Linux (a futex), unlike a condition's mutex.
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
    for (;;) {
        m_handed.acquire();
        // Each release is one piece of work or the end: whatever came with the ones not yet
        // taken is started now, and those acquires then find the list empty.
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
