#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <expected>

// Brings a database to the newest schema. Migrations are the SQL files
// ":/vorla/service/migrations/NNNN_<what>.sql", numbered from 1 without gaps; the number of the
// last one applied is the database's PRAGMA user_version. Each runs in its own transaction.
//
// A migration only adds (tables, columns, indexes, triggers) and never drops or rewrites what
// users stored, so a database always opens with a newer service. A database written by a newer
// service than this one is refused rather than used with a schema this one does not know.
class SchemaMigrator
{
public:
    explicit SchemaMigrator(QString folder = QStringLiteral(":/vorla/service/migrations"));

    // The migration files, in order (index + 1 is the version).
    std::expected<QStringList, QString> migrations() const;
    int latestVersion() const;
    std::expected<int, QString> currentVersion(const QSqlDatabase &db) const;
    // Applies every pending migration; the version reached.
    std::expected<int, QString> migrate(const QSqlDatabase &db) const;

private:
    QString m_folder;
};
