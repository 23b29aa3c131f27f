#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

// A piece of SQL with its positional parameters. The text holds only identifiers the schema
// declares and "?" placeholders; every value from a request travels as a parameter.
struct SqlFragment
{
    QString sql;
    QVariantList params;

    SqlFragment &append(const SqlFragment &other)
    {
        sql += other.sql;
        params += other.params;
        return *this;
    }
    SqlFragment &append(const QString &text)
    {
        sql += text;
        return *this;
    }
    SqlFragment &bind(const QVariant &value)
    {
        sql += QLatin1Char('?');
        params.append(value);
        return *this;
    }
    bool isEmpty() const { return sql.isEmpty(); }

    // "<alias>."<column>"" for a name the schema declares.
    static QString column(const QString &alias, const QString &name)
    {
        return alias + QLatin1String(".\"") + name + QLatin1Char('"');
    }
    static QString table(const QString &name) { return QLatin1Char('"') + name + QLatin1Char('"'); }
};
