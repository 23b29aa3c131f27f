#pragma once

#include "RowChange.h"

#include <QJsonObject>
#include <QString>
#include <QVariantList>

#include <expected>

class SchemaCatalog;

// One postgres_changes subscription of a channel: which events of which table, optionally
// narrowed by one filter "<column>=<op>.<value>" (eq, neq, lt, lte, gt, gte, in.(a,b)).
// Its id follows from what it asks for, so that every subscriber of the same changes gets
// the same change frame.
struct FeedBinding
{
    qint64 id = 0;
    QString event; // "*", "INSERT", "UPDATE", "DELETE"
    QString schema;
    QString table;
    QString filter; // as sent

    const TableSchema *tableSchema = nullptr;
    int column = -1; // index of the filtered column; -1 without a filter
    QString op;
    QVariantList values; // stored forms

    static std::expected<FeedBinding, QString> parse(const QJsonObject &json, const SchemaCatalog &catalog);
    bool matches(const RowChange &change) const;
    // The value an "eq" filter on a text or uuid column asks for, as the row's text compares
    // with it; empty for any other binding.
    QString equalityKey() const;
    QJsonObject toJson() const;
};
