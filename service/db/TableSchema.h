#pragma once

#include "ColumnType.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct ColumnSchema
{
    QString name;
    ColumnType type = ColumnType::Text;
    bool notNull = false;
    bool hasDefault = false;
};

// A foreign key of a table: column → referenced table's column.
struct ForeignKey
{
    QString column;
    QString referencedTable;
    QString referencedColumn;

    // The names a select may use to pick this relationship: "<table>_<column>_fkey" (the
    // Postgres default) and "<table>_<column>_<referenced>_fkey".
    QStringList constraintNames(const QString &table) const;
};

// A primary key or unique constraint.
struct UniqueKey
{
    QStringList columns;
    bool primary = false;

    // The Postgres default name: "<table>_pkey" or "<table>_<col>_<col>_key".
    QString constraintName(const QString &table) const;
};

// One table as the database declares it, read back from SQLite after the migrations.
struct TableSchema
{
    QString name;
    std::vector<ColumnSchema> columns; // in declaration order
    std::vector<ForeignKey> foreignKeys;
    std::vector<UniqueKey> uniqueKeys;

    const ColumnSchema *column(QStringView name) const;
    const UniqueKey *primaryKey() const;
    // The unique constraint over exactly these columns, in any order.
    const UniqueKey *uniqueKeyOn(const QStringList &columns) const;
};
