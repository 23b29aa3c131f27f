#pragma once

#include "RowChange.h"

#include <functional>
#include <vector>

struct sqlite3;
class SchemaCatalog;

// Records the changes of served tables as SQLite makes them (writes of every kind, those of
// triggers and cascades included), keeps them while their transaction runs, and hands them
// over once it has committed; a rollback drops them. Only records while switched on.
class ChangeCapture
{
public:
    ChangeCapture() = default;
    ~ChangeCapture() { detach(); }
    ChangeCapture(const ChangeCapture &) = delete;
    ChangeCapture &operator=(const ChangeCapture &) = delete;

    void install(sqlite3 *connection, const SchemaCatalog *catalog);
    // Before the connection closes.
    void detach();
    // Called from inside SQLite's commit when committed changes start waiting: it may only
    // arrange for takeCommitted() to be called later, never touch the database itself.
    void setCommittedSignal(std::function<void()> committed) { m_committedSignal = std::move(committed); }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    // The committed changes in commit order; the list is emptied.
    std::vector<RowChange> takeCommitted();
    // Around an explicit COMMIT: SQLite hands the changes over before it writes them, so
    // those of a COMMIT that then fails (a full disk) are taken back.
    void beginCommit() { m_committing = m_committed.size(); }
    void discardFailedCommit();

private:
    static void preUpdate(void *self, sqlite3 *db, int op, const char *database, const char *table, qint64 oldRow,
                          qint64 newRow);
    static int onCommit(void *self);
    static void onRollback(void *self);

    sqlite3 *m_connection = nullptr;
    const SchemaCatalog *m_catalog = nullptr;
    std::function<void()> m_committedSignal;
    bool m_enabled = false;
    std::vector<RowChange> m_pending;
    std::vector<RowChange> m_committed;
    std::size_t m_committing = 0;
};
