#include "TableSchema.h"

#include <QSet>

QStringList ForeignKey::constraintNames(const QString &table) const
{
    return {table + QLatin1Char('_') + column + QLatin1String("_fkey"),
            table + QLatin1Char('_') + column + QLatin1Char('_') + referencedTable + QLatin1String("_fkey")};
}

QString UniqueKey::constraintName(const QString &table) const
{
    if (primary)
        return table + QLatin1String("_pkey");
    return table + QLatin1Char('_') + columns.join(QLatin1Char('_')) + QLatin1String("_key");
}

const ColumnSchema *TableSchema::column(QStringView name) const
{
    for (const ColumnSchema &c : columns) {
        if (c.name == name)
            return &c;
    }
    return nullptr;
}

const UniqueKey *TableSchema::primaryKey() const
{
    for (const UniqueKey &key : uniqueKeys) {
        if (key.primary)
            return &key;
    }
    return nullptr;
}

const UniqueKey *TableSchema::uniqueKeyOn(const QStringList &wanted) const
{
    const QSet<QString> set(wanted.begin(), wanted.end());
    for (const UniqueKey &key : uniqueKeys) {
        if (QSet<QString>(key.columns.begin(), key.columns.end()) == set && key.columns.size() == wanted.size())
            return &key;
    }
    return nullptr;
}
