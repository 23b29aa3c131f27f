#include "SchemaMigrator.h"

#include "SqlFunctions.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

namespace {

// Runs every statement of a script (Qt's driver runs only the first of several).
std::expected<void, QString> execScript(const QSqlDatabase &db, const QByteArray &script)
{
    sqlite3 *connection = SqlFunctions::handle(db);
    if (!connection)
        return std::unexpected(QStringLiteral("the database is not SQLite"));
    char *error = nullptr;
    if (sqlite3_exec(connection, script.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString text = QString::fromUtf8(error ? error : "unknown error");
        sqlite3_free(error);
        return std::unexpected(text);
    }
    return {};
}

} // namespace

SchemaMigrator::SchemaMigrator(QString folder)
    : m_folder(std::move(folder))
{
}

std::expected<QStringList, QString> SchemaMigrator::migrations() const
{
    static const QRegularExpression name(QStringLiteral("^(\\d{4})_[a-z0-9_]+\\.sql$"));
    const QStringList files = QDir(m_folder).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    QStringList paths;
    for (const QString &file : files) {
        const QRegularExpressionMatch match = name.match(file);
        if (!match.hasMatch() || match.captured(1).toInt() != paths.size() + 1)
            return std::unexpected(QStringLiteral("migration %1 is out of sequence").arg(file));
        paths.append(m_folder + QLatin1Char('/') + file);
    }
    return paths;
}

int SchemaMigrator::latestVersion() const
{
    const auto files = migrations();
    return files ? int(files->size()) : 0;
}

std::expected<int, QString> SchemaMigrator::currentVersion(const QSqlDatabase &db) const
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return std::unexpected(query.lastError().text());
    return query.value(0).toInt();
}

std::expected<int, QString> SchemaMigrator::migrate(const QSqlDatabase &db) const
{
    const std::expected<QStringList, QString> files = migrations();
    if (!files)
        return std::unexpected(files.error());
    const std::expected<int, QString> current = currentVersion(db);
    if (!current)
        return std::unexpected(current.error());
    if (*current > files->size())
        return std::unexpected(QStringLiteral("the database has schema version %1, newer than this service knows (%2)")
                                   .arg(*current)
                                   .arg(files->size()));
    for (int version = *current + 1; version <= files->size(); ++version) {
        QFile file(files->at(version - 1));
        if (!file.open(QIODevice::ReadOnly))
            return std::unexpected(QStringLiteral("cannot read %1").arg(file.fileName()));
        const QByteArray script = "BEGIN;\n" + file.readAll() + "\nPRAGMA user_version = "
                                  + QByteArray::number(version) + ";\nCOMMIT;\n";
        const std::expected<void, QString> applied = execScript(db, script);
        if (!applied) {
            execScript(db, "ROLLBACK;");
            return std::unexpected(QStringLiteral("migration %1 failed: %2").arg(version).arg(applied.error()));
        }
    }
    return int(files->size());
}
