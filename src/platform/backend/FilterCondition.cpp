#include "FilterCondition.h"

#include "PostgrestEncoding.h"

FilterCondition FilterCondition::make(const QString &column, const QString &op, const QString &value)
{
    return {column, op, PostgrestEncoding::quoteListItem(value)};
}

FilterCondition FilterCondition::in(const QString &column, const QStringList &values)
{
    return {column, QStringLiteral("in"), PostgrestEncoding::list(values)};
}

QString FilterCondition::toString() const
{
    return column + QLatin1Char('.') + op + QLatin1Char('.') + value;
}
