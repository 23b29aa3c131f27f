#pragma once

#include "ChangeCapture.h"
#include "SchemaCatalog.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>
#include <QString>

#include <expected>
#include <functional>
#include <memory>
#include <unordered_map>

// The service's one SQLite connection: opened with WAL and foreign keys on, the service's SQL
// functions installed, the migrations applied, and the exposed tables read into a catalog.
// Used from the thread that opened it only.
class ServiceDatabase
{
public:
    explicit ServiceDatabase(std::function<QDateTime()> clock);
    ~ServiceDatabase();
    ServiceDatabase(const ServiceDatabase &) = delete;
    ServiceDatabase &operator=(const ServiceDatabase &) = delete;

    std::expected<void, QString> open(const QString &path, const QStringList &exposedTables);

    QSqlDatabase connection() const;
    // A forward-only statement with its positional values bound, ready to exec().
    QSqlQuery prepare(const QString &sql, const QVariantList &params = {}) const;
    // The same, prepared once per text and kept for the next request of the same shape (a
    // page after page of a table read). The caller finish()es it before it asks for another
    // reusable statement, so that no read stays open; the reference lasts until then.
    QSqlQuery &reusable(const QString &sql, const QVariantList &params);
    // Binds `value` at `index` so that text reaches the database as it is: SQLite takes a
    // leading byte-order mark off the UTF-16 text Qt binds, so text that starts with U+FEFF
    // or U+FFFE is given one more in front.
    static void bind(QSqlQuery &query, int index, const QVariant &value);
    const SchemaCatalog &catalog() const { return *m_catalog; }
    int schemaVersion() const { return m_version; }
    qint64 nowMicros() const;

    // BEGIN IMMEDIATE / COMMIT / ROLLBACK; false when SQLite refused (why: lastError()). After
    // a commit the after-commit function runs, with the committed changes waiting in
    // changeCapture(); the changes of a commit that failed are dropped with it.
    bool begin();
    bool commit();
    void rollback();
    QSqlError lastError() const { return m_lastError; }

    ChangeCapture &changeCapture() { return m_capture; }
    void setAfterCommit(std::function<void()> afterCommit) { m_afterCommit = std::move(afterCommit); }

private:
    QString m_name;
    std::function<QDateTime()> m_clock;
    std::shared_ptr<const SchemaCatalog> m_catalog;
    int m_version = 0;
    ChangeCapture m_capture;
    std::function<void()> m_afterCommit;
    QSqlError m_lastError;
    std::unordered_map<QString, QSqlQuery> m_statements; // by text
    QSqlQuery m_unprepared; // one that could not be prepared, not kept
};
