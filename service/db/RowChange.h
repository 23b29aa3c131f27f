#pragma once

#include <QString>
#include <QVariantList>

struct TableSchema;

// One committed change of a served table's row: the values of every column, in the table's
// order, before (update, delete) and after (insert, update).
struct RowChange
{
    enum class Type { Insert, Update, Delete };

    Type type = Type::Insert;
    const TableSchema *table = nullptr;
    QVariantList oldValues;
    QVariantList newValues;
    qint64 committedAt = 0; // micros

    const QVariantList &values() const { return type == Type::Delete ? oldValues : newValues; }
    static QString typeName(Type type);
};
