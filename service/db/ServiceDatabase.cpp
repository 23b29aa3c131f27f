#include "ServiceDatabase.h"

#include "SchemaMigrator.h"
#include "SqlFunctions.h"
#include "Timestamp.h"
#include "UuidValue.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

ServiceDatabase::ServiceDatabase(std::function<QDateTime()> clock)
    : m_name(QStringLiteral("vorla-service-") + UuidValue::create())
    , m_clock(std::move(clock))
{
}

namespace {

// Kept statements: the shapes of one client's reads, a few dozen at most; past this many
// they are all dropped and kept anew.
constexpr std::size_t maxReusableStatements = 64;

} // namespace

ServiceDatabase::~ServiceDatabase()
{
    // Before the connection they were prepared on closes.
    m_statements.clear();
    m_unprepared = QSqlQuery();
    m_capture.detach();
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

std::expected<void, QString> ServiceDatabase::open(const QString &path, const QStringList &exposedTables)
{
    // A new database starts as an empty file readable by its owner only; SQLite gives its
    // journal files the same mode.
    if (!QFile::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return std::unexpected(QStringLiteral("cannot create %1").arg(path));
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(path);
    if (!db.open())
        return std::unexpected(QStringLiteral("cannot open %1: %2").arg(path, db.lastError().text()));
    if (!SqlFunctions::install(db, &m_clock))
        return std::unexpected(QStringLiteral("cannot install the SQL functions"));
    QSqlQuery pragma(db);
    for (const char *statement : {"PRAGMA journal_mode = WAL", "PRAGMA foreign_keys = ON",
                                  "PRAGMA synchronous = NORMAL", "PRAGMA busy_timeout = 5000",
                                  "PRAGMA cache_size = -32000"}) {
        if (!pragma.exec(QString::fromLatin1(statement)))
            return std::unexpected(pragma.lastError().text());
    }
    const std::expected<int, QString> version = SchemaMigrator().migrate(db);
    if (!version)
        return std::unexpected(version.error());
    m_version = *version;
    auto catalog = SchemaCatalog::load(db, exposedTables);
    if (!catalog)
        return std::unexpected(catalog.error());
    m_catalog = std::move(*catalog);
    m_capture.install(SqlFunctions::handle(db), m_catalog.get());
    return {};
}

QSqlDatabase ServiceDatabase::connection() const
{
    return QSqlDatabase::database(m_name, false);
}

QSqlQuery ServiceDatabase::prepare(const QString &sql, const QVariantList &params) const
{
    QSqlQuery query(connection());
    query.setForwardOnly(true);
    query.prepare(sql);
    for (qsizetype i = 0; i < params.size(); ++i)
        bind(query, int(i), params[i]);
    return query;
}

void ServiceDatabase::bind(QSqlQuery &query, int index, const QVariant &value)
{
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (text.startsWith(QChar(0xfeff)) || text.startsWith(QChar(0xfffe))) {
            query.bindValue(index, QString(QChar(0xfeff)) + text);
            return;
        }
    }
    query.bindValue(index, value);
}

QSqlQuery &ServiceDatabase::reusable(const QString &sql, const QVariantList &params)
{
    auto kept = m_statements.find(sql);
    if (kept == m_statements.end()) {
        if (m_statements.size() >= maxReusableStatements)
            m_statements.clear();
        QSqlQuery query(connection());
        query.setForwardOnly(true);
        if (!query.prepare(sql)) {
            m_unprepared = prepare(sql, params); // its exec() fails as it always has
            return m_unprepared;
        }
        kept = m_statements.emplace(sql, std::move(query)).first;
    }
    QSqlQuery &query = kept->second;
    for (qsizetype i = 0; i < params.size(); ++i)
        bind(query, int(i), params[i]);
    return query;
}

qint64 ServiceDatabase::nowMicros() const
{
    return Timestamp::fromDateTime(m_clock());
}

bool ServiceDatabase::begin()
{
    QSqlQuery query(connection());
    const bool begun = query.exec(QStringLiteral("BEGIN IMMEDIATE"));
    m_lastError = query.lastError();
    return begun;
}

bool ServiceDatabase::commit()
{
    QSqlQuery query(connection());
    m_capture.beginCommit();
    const bool committed = query.exec(QStringLiteral("COMMIT"));
    m_lastError = query.lastError();
    if (!committed) {
        m_capture.discardFailedCommit();
        return false;
    }
    if (m_afterCommit)
        m_afterCommit();
    return true;
}

void ServiceDatabase::rollback()
{
    QSqlQuery query(connection());
    query.exec(QStringLiteral("ROLLBACK"));
}
