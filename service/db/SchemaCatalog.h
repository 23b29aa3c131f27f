#pragma once

#include "TableSchema.h"

#include <QSqlDatabase>
#include <QStringList>

#include <expected>
#include <memory>
#include <vector>

// How an embedded resource joins the table it is embedded in.
struct Relationship
{
    enum class Kind {
        ManyToOne, // the parent's column points at the embedded row: an object or null
        OneToMany, // the embedded rows point at the parent: an array
    };
    Kind kind = Kind::ManyToOne;
    const TableSchema *target = nullptr;
    QString parentColumn; // on the table embedding
    QString targetColumn; // on the embedded table
};

// The tables the service exposes, read back from the database after the migrations: columns
// with their types, primary and unique keys, and the foreign keys that embedding follows.
class SchemaCatalog
{
public:
    // Reads `tables` (every one must exist with known column types).
    static std::expected<std::shared_ptr<const SchemaCatalog>, QString> load(const QSqlDatabase &db,
                                                                             const QStringList &tables);

    const TableSchema *table(QStringView name) const;
    const std::vector<TableSchema> &tables() const { return m_tables; }

    // The relationships between `from` and the table named `to` (in either direction), narrowed
    // by a hint: a foreign-key column or constraint name; empty for none.
    std::vector<Relationship> relationships(const TableSchema &from, QStringView to, QStringView hint) const;

private:
    std::vector<TableSchema> m_tables;
};
