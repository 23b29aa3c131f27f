#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class SchemaCatalog;

enum class TableAction { Read, Insert, Update, Delete };

// One condition on a row:
//   Owner  the row's `column` holds the signed-in caller's id;
//   Flag   the row's boolean `column` is true (a public row: anyone, signed in or not);
//   Parent the row that `column` points at (in `parentTable`) passes that table's rule for
//          `parentAction`.
struct RuleTerm
{
    enum class Kind { Owner, Flag, Parent };
    Kind kind = Kind::Owner;
    QString column;
    QString parentTable;
    TableAction parentAction = TableAction::Read;
};

// A row passes when every term of any one clause holds; no clauses: no row passes.
struct RowRule
{
    std::vector<std::vector<RuleTerm>> anyOf;
};

// A question any signed-in caller may ask of every row, whoever's it is: which rows hold a
// value in `key`, answered with `answers` only. A read that filters only by equality on `key`
// and selects nothing but `key` and `answers` sees every row (a username check asks whether
// anyone holds a name, private profiles included, and learns nothing more of them).
struct RowLookup
{
    QString key;
    QStringList answers;
};

struct TableRules
{
    QString table;
    RowRule read;
    RowRule insert; // checked on the row as stored
    RowRule update; // which rows may change, and checked again on the changed row
    RowRule remove;
    RowLookup lookup;

    const RowRule &rule(TableAction action) const;
};

// Who may read and write which rows: the one place that says it, mirroring the hosted
// project's row-level policies. A table that is not listed here is not served at all.
namespace RowRules {

const std::vector<TableRules> &all();
const TableRules *forTable(QStringView table);
QStringList tables();
// Every named column and parent exists in the schema; an error text otherwise.
QString check(const SchemaCatalog &catalog);

} // namespace RowRules
