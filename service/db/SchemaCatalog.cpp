#include "SchemaCatalog.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

QString quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

std::expected<void, QString> readColumns(const QSqlDatabase &db, TableSchema &table)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table.name))))
        return std::unexpected(query.lastError().text());
    QStringList primary;
    while (query.next()) {
        ColumnSchema column;
        column.name = query.value(1).toString();
        const QString declared = query.value(2).toString();
        const std::optional<ColumnType> type = columnTypeFromDeclared(declared);
        if (!type)
            return std::unexpected(QStringLiteral("%1.%2 has the unknown type \"%3\"").arg(table.name, column.name, declared));
        column.type = *type;
        column.notNull = query.value(3).toInt() != 0;
        column.hasDefault = !query.value(4).isNull();
        if (query.value(5).toInt() > 0)
            primary.append(column.name);
        table.columns.push_back(column);
    }
    if (table.columns.empty())
        return std::unexpected(QStringLiteral("the table %1 does not exist").arg(table.name));
    if (!primary.isEmpty())
        table.uniqueKeys.push_back(UniqueKey{primary, true});
    return {};
}

std::expected<void, QString> readUniqueKeys(const QSqlDatabase &db, TableSchema &table)
{
    QSqlQuery list(db);
    if (!list.exec(QStringLiteral("PRAGMA index_list(%1)").arg(quoted(table.name))))
        return std::unexpected(list.lastError().text());
    while (list.next()) {
        const bool unique = list.value(2).toInt() != 0;
        const bool partial = list.value(4).toInt() != 0;
        if (!unique || partial || list.value(3).toString() == QLatin1String("pk"))
            continue;
        QSqlQuery info(db);
        if (!info.exec(QStringLiteral("PRAGMA index_info(%1)").arg(quoted(list.value(1).toString()))))
            return std::unexpected(info.lastError().text());
        QStringList columns;
        while (info.next())
            columns.append(info.value(2).toString());
        if (!columns.isEmpty() && !columns.contains(QString()))
            table.uniqueKeys.push_back(UniqueKey{columns, false});
    }
    return {};
}

std::expected<void, QString> readForeignKeys(const QSqlDatabase &db, TableSchema &table)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA foreign_key_list(%1)").arg(quoted(table.name))))
        return std::unexpected(query.lastError().text());
    while (query.next()) {
        if (query.value(1).toInt() != 0) // a column after the first of a composite key
            continue;
        table.foreignKeys.push_back(
            ForeignKey{query.value(3).toString(), query.value(2).toString(), query.value(4).toString()});
    }
    return {};
}

bool hintMatches(const TableSchema &holder, const ForeignKey &key, QStringView hint)
{
    return hint.isEmpty() || hint == key.column || key.constraintNames(holder.name).contains(hint.toString());
}

} // namespace

std::expected<std::shared_ptr<const SchemaCatalog>, QString> SchemaCatalog::load(const QSqlDatabase &db,
                                                                                const QStringList &tables)
{
    auto catalog = std::make_shared<SchemaCatalog>();
    for (const QString &name : tables) {
        TableSchema table;
        table.name = name;
        for (const auto &read : {readColumns, readUniqueKeys, readForeignKeys}) {
            const std::expected<void, QString> done = read(db, table);
            if (!done)
                return std::unexpected(done.error());
        }
        catalog->m_tables.push_back(std::move(table));
    }
    return catalog;
}

const TableSchema *SchemaCatalog::table(QStringView name) const
{
    for (const TableSchema &t : m_tables) {
        if (t.name == name)
            return &t;
    }
    return nullptr;
}

std::vector<Relationship> SchemaCatalog::relationships(const TableSchema &from, QStringView to,
                                                       QStringView hint) const
{
    std::vector<Relationship> found;
    const TableSchema *target = table(to);
    if (!target)
        return found;
    for (const ForeignKey &key : from.foreignKeys) {
        if (key.referencedTable == target->name && hintMatches(from, key, hint))
            found.push_back({Relationship::Kind::ManyToOne, target, key.column, key.referencedColumn});
    }
    for (const ForeignKey &key : target->foreignKeys) {
        if (key.referencedTable == from.name && hintMatches(*target, key, hint))
            found.push_back({Relationship::Kind::OneToMany, target, key.referencedColumn, key.column});
    }
    return found;
}
