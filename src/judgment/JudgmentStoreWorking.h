#pragma once

#include "JudgmentStore.h"

#include <QPointer>

// Holds the store's `isWorking` for one operation: set when made, cleared when the operation
// ends on any path (when the store still exists).
class JudgmentStore::Working
{
public:
    explicit Working(JudgmentStore *store)
        : m_store(store)
    {
        store->setWorking(true);
    }
    ~Working()
    {
        if (m_store)
            m_store->setWorking(false);
    }
    Working(const Working &) = delete;
    Working &operator=(const Working &) = delete;

private:
    QPointer<JudgmentStore> m_store;
};
