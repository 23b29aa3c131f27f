#include "ChangeCapture.h"

#include "SchemaCatalog.h"
#include "TextValue.h"
#include "Timestamp.h"

#include <QDateTime>
#include <QVariant>

// Debian's SQLite is built with the pre-update hook; its header declares it only on request.
#define SQLITE_ENABLE_PREUPDATE_HOOK 1
#include <sqlite3.h>

namespace {

QVariant variantOf(sqlite3_value *value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_value_int64(value)));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(value));
    case SQLITE_TEXT:
        return QVariant(TextValue::fromUtf8(QByteArrayView(reinterpret_cast<const char *>(sqlite3_value_text(value)), sqlite3_value_bytes(value))));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_value_blob(value)), sqlite3_value_bytes(value)));
    default: return QVariant();
    }
}

} // namespace

QString RowChange::typeName(Type type)
{
    switch (type) {
    case Type::Insert: return QStringLiteral("INSERT");
    case Type::Update: return QStringLiteral("UPDATE");
    case Type::Delete: return QStringLiteral("DELETE");
    }
    return {};
}

void ChangeCapture::detach()
{
    if (!m_connection)
        return;
    sqlite3_preupdate_hook(m_connection, nullptr, nullptr);
    sqlite3_commit_hook(m_connection, nullptr, nullptr);
    sqlite3_rollback_hook(m_connection, nullptr, nullptr);
    m_connection = nullptr;
}

void ChangeCapture::install(sqlite3 *connection, const SchemaCatalog *catalog)
{
    m_connection = connection;
    m_catalog = catalog;
    sqlite3_preupdate_hook(connection, &ChangeCapture::preUpdate, this);
    sqlite3_commit_hook(connection, &ChangeCapture::onCommit, this);
    sqlite3_rollback_hook(connection, &ChangeCapture::onRollback, this);
}

void ChangeCapture::preUpdate(void *self, sqlite3 *db, int op, const char *database, const char *table, qint64, qint64)
{
    auto *capture = static_cast<ChangeCapture *>(self);
    if (!capture->m_enabled || qstrcmp(database, "main") != 0 || !capture->m_catalog)
        return;
    const TableSchema *schema = capture->m_catalog->table(QString::fromUtf8(table));
    if (!schema)
        return;
    RowChange change;
    change.table = schema;
    change.type = op == SQLITE_INSERT ? RowChange::Type::Insert : op == SQLITE_DELETE ? RowChange::Type::Delete
                                                                                     : RowChange::Type::Update;
    const int columns = std::min<int>(sqlite3_preupdate_count(db), int(schema->columns.size()));
    for (int i = 0; i < columns; ++i) {
        sqlite3_value *value = nullptr;
        if (op != SQLITE_INSERT && sqlite3_preupdate_old(db, i, &value) == SQLITE_OK)
            change.oldValues.append(variantOf(value));
        if (op != SQLITE_DELETE && sqlite3_preupdate_new(db, i, &value) == SQLITE_OK)
            change.newValues.append(variantOf(value));
    }
    capture->m_pending.push_back(std::move(change));
}

int ChangeCapture::onCommit(void *self)
{
    auto *capture = static_cast<ChangeCapture *>(self);
    if (capture->m_pending.empty())
        return 0;
    const bool wasEmpty = capture->m_committed.empty();
    for (RowChange &change : capture->m_pending)
        capture->m_committed.push_back(std::move(change));
    capture->m_pending.clear();
    if (wasEmpty && capture->m_committedSignal)
        capture->m_committedSignal();
    return 0; // never turns the commit into a rollback
}

void ChangeCapture::onRollback(void *self)
{
    static_cast<ChangeCapture *>(self)->m_pending.clear();
}

void ChangeCapture::discardFailedCommit()
{
    if (m_committing < m_committed.size())
        m_committed.erase(m_committed.begin() + qsizetype(m_committing), m_committed.end());
    m_pending.clear();
}

std::vector<RowChange> ChangeCapture::takeCommitted()
{
    return std::exchange(m_committed, {});
}
