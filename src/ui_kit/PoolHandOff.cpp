#include "PoolHandOff.h"

#include <QElapsedTimer>
#include <QThread>

#include <thread>
#include <utility>

#include <sched.h>

PoolHandOff::PoolHandOff(Starter starter, std::chrono::milliseconds keepLooking)
    : m_starter(std::move(starter))
    , m_keepLooking(keepLooking)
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
    } while (!m_newest.compare_exchange_weak(older, added, std::memory_order_seq_cst, std::memory_order_relaxed));
    // Either the handing thread, about to sleep, sees this work on the list, or this sees it
    // asleep and wakes it (both in one order, seq_cst). A semaphore's release takes no lock on
    // Linux (a futex).
    if (m_asleep.exchange(false, std::memory_order_seq_cst)) {
        m_wakes.fetch_add(1, std::memory_order_relaxed);
        m_handed.release();
    }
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

void PoolHandOff::startAll(Work *work)
{
    while (work) {
        m_starter(std::move(work->function));
        Work *next = work->next;
        delete work;
        work = next;
    }
}

void PoolHandOff::sleepUntilWoken()
{
    m_asleep.store(true, std::memory_order_seq_cst);
    if (m_newest.load(std::memory_order_seq_cst) || m_ending.load(std::memory_order_seq_cst)) {
        // A caller may have seen the thread asleep meanwhile and woken it: the next sleep then
        // ends at once, and the list is looked at again.
        m_asleep.store(false, std::memory_order_seq_cst);
        return;
    }
    m_handed.acquire();
}

void PoolHandOff::handOn()
{
    // A batch thread: woken, it mostly waits for a free core or the end of the running thread's
    // turn rather than taking the core from the interface that woke it. Same nice value, same
    // share.
    const sched_param batch{};
    sched_setscheduler(0, SCHED_BATCH, &batch);
    QElapsedTimer sinceWork;
    sinceWork.start();
    for (;;) {
        // Read before the list is taken: work handed on before the end still starts.
        const bool ending = m_ending.load(std::memory_order_acquire);
        if (Work *work = takeAll()) {
            startAll(work);
            sinceWork.restart();
        }
        if (ending)
            return;
        if (sinceWork.elapsed() < m_keepLooking.count()) {
            std::this_thread::sleep_for(lookEvery);
            continue;
        }
        sleepUntilWoken();
        sinceWork.restart();
    }
}
