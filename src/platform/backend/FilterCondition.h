#pragma once

#include <QString>
#include <QStringList>

// One condition of an "or" filter: column, operator and value. The value is quoted as a list
// item, so it cannot close the list or add a condition.
//   query.or_({FilterCondition::eq("owner_id", id), FilterCondition::is("is_public", "true")})
struct FilterCondition
{
    QString column;
    QString op;      // "eq", "neq", "gt", "gte", "lt", "lte", "like", "ilike", "is", "in"
    QString value;   // the value as it goes on the wire, already quoted

    static FilterCondition make(const QString &column, const QString &op, const QString &value);
    static FilterCondition eq(const QString &column, const QString &value) { return make(column, QStringLiteral("eq"), value); }
    static FilterCondition neq(const QString &column, const QString &value) { return make(column, QStringLiteral("neq"), value); }
    static FilterCondition gt(const QString &column, const QString &value) { return make(column, QStringLiteral("gt"), value); }
    static FilterCondition lt(const QString &column, const QString &value) { return make(column, QStringLiteral("lt"), value); }
    static FilterCondition like(const QString &column, const QString &pattern) { return make(column, QStringLiteral("like"), pattern); }
    static FilterCondition ilike(const QString &column, const QString &pattern) { return make(column, QStringLiteral("ilike"), pattern); }
    static FilterCondition is(const QString &column, const QString &value) { return make(column, QStringLiteral("is"), value); }
    static FilterCondition in(const QString &column, const QStringList &values);

    // "column.op.value"
    QString toString() const;
};
