#include "SqlFailure.h"

namespace {

QString shown(const QVariant &value)
{
    return value.isNull() ? QStringLiteral("null") : value.toString();
}

ApiError uniqueViolation(const QString &text, const TableSchema &table, const QHash<QString, QVariant> &row)
{
    // "UNIQUE constraint failed: saves.user_id, saves.sample_id"
    QStringList columns;
    for (const QString &part : text.section(QLatin1Char(':'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        columns.append(part.trimmed().section(QLatin1Char('.'), 1));
    const UniqueKey *key = table.uniqueKeyOn(columns);
    const QString name = key ? key->constraintName(table.name) : table.name + QLatin1String("_key");
    QStringList values;
    for (const QString &column : columns)
        values.append(shown(row.value(column)));
    return ApiError::make(409, QStringLiteral("23505"),
                          QStringLiteral("duplicate key value violates unique constraint \"%1\"").arg(name),
                          QStringLiteral("Key (%1)=(%2) already exists.").arg(columns.join(QLatin1String(", ")),
                                                                            values.join(QLatin1String(", "))));
}

} // namespace

namespace SqlFailure {

ApiError fromError(const QSqlError &error, const TableSchema &table, const QHash<QString, QVariant> &row)
{
    const QString text = error.databaseText();
    if (isOutOfSpace(error))
        return outOfSpace();
    if (text.startsWith(QLatin1String("UNIQUE constraint failed")))
        return uniqueViolation(text, table, row);
    if (text.startsWith(QLatin1String("NOT NULL constraint failed"))) {
        const QString column = text.section(QLatin1Char('.'), -1).trimmed();
        return ApiError::make(400, QStringLiteral("23502"),
                              QStringLiteral("null value in column \"%1\" of relation \"%2\" violates not-null constraint")
                                  .arg(column, table.name));
    }
    if (text.startsWith(QLatin1String("FOREIGN KEY constraint failed")))
        return ApiError::make(409, QStringLiteral("23503"),
                              QStringLiteral("insert or update on table \"%1\" violates a foreign key constraint").arg(table.name));
    return internal(text);
}

ApiError foreignKey(const TableSchema &table, const ForeignKey &key, const QVariant &value)
{
    return ApiError::make(409, QStringLiteral("23503"),
                          QStringLiteral("insert or update on table \"%1\" violates foreign key constraint \"%2\"")
                              .arg(table.name, key.constraintNames(table.name).first()),
                          QStringLiteral("Key (%1)=(%2) is not present in table \"%3\".")
                              .arg(key.column, shown(value), key.referencedTable));
}

ApiError internal(const QString &what)
{
    return ApiError::make(500, QStringLiteral("XX000"), QStringLiteral("The database failed: %1").arg(what.left(300)));
}

bool isOutOfSpace(const QSqlError &error)
{
    constexpr int sqliteFull = 13;
    return error.nativeErrorCode() == QString::number(sqliteFull);
}

ApiError outOfSpace()
{
    return ApiError::make(507, QStringLiteral("53100"), QStringLiteral("The disk is full, so the change was not stored."));
}

} // namespace SqlFailure
