#pragma once

#include "RowChange.h"

#include <QJsonObject>
#include <QString>
#include <QVariantList>

#include <expected>

class SchemaCatalog;

// One postgres_changes subscription of a channel: which events of which table, optionally
// narrowed by one filter "<column>=<op>.<value>" (eq, neq, lt, lte, gt, gte, in.(a,b)).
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

    static std::expected<FeedBinding, QString> parse(const QJsonObject &json, const SchemaCatalog &catalog, qint64 id);
    bool matches(const RowChange &change) const;
    QJsonObject toJson() const;
};
