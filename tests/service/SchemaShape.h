#pragma once

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// A database's tables as facts that two engines can share, one list per table: its columns in
// order, each column's type (Postgres names), NOT NULL and default, the primary and unique
// keys, foreign keys with their ON DELETE, indexes and triggers by name. Read from the local
// service's SQLite database or from the public schema of a PostgreSQL one, so that the two
// can be compared table by table.
struct SchemaShape
{
    QMap<QString, QStringList> tables; // table → sorted facts

    // The SQLite tables except those whose names start with one of `skippedPrefixes`.
    static SchemaShape fromSqlite(const QSqlDatabase &db, const QStringList &skippedPrefixes, QString *error);
    // The tables of the public schema; references into other schemas are "schema.table".
    static SchemaShape fromPostgres(const QSqlDatabase &db, QString *error);

    // Every difference, one line each ("samples: only the hosted schema has `…`"); empty when
    // the two are equal.
    static QStringList differences(const SchemaShape &local, const SchemaShape &hosted);
};
