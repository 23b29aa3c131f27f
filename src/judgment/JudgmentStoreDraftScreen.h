#pragma once

#include "JudgmentStore.h"

#include <QPointer>

// What the store showed when a task on the draft started: the account (the store's epoch) and
// the draft, none for a start. A task keeps it across its waits and asks live() after each one
// before it changes the draft, writes its file, sends a turn or shows an outcome; a reset or an
// account switch meanwhile makes it dead for good, even when the same draft comes back.
class JudgmentStore::DraftScreen
{
public:
    explicit DraftScreen(JudgmentStore *store)
        : m_store(store)
        , m_epoch(store->m_epoch)
        , m_draftID(shownDraft(*store))
    {
    }

    JudgmentStore *store() const { return m_store; }
    // The store still holds the task's account.
    bool sameAccount() const { return m_store && m_store->m_epoch == m_epoch; }
    // The store still holds the task's account and draft.
    bool live() const { return sameAccount() && shownDraft(*m_store) == m_draftID; }

private:
    static std::optional<QUuid> shownDraft(const JudgmentStore &store)
    {
        return store.m_draft ? std::optional<QUuid>(store.m_draft->id) : std::nullopt;
    }

    QPointer<JudgmentStore> m_store;
    quint64 m_epoch = 0;
    std::optional<QUuid> m_draftID;
};
