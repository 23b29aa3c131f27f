#include "ColumnType.h"

std::optional<ColumnType> columnTypeFromDeclared(const QString &declared)
{
    const QString type = declared.trimmed().toLower();
    if (type == QLatin1String("uuid"))
        return ColumnType::Uuid;
    if (type == QLatin1String("text"))
        return ColumnType::Text;
    if (type == QLatin1String("boolean"))
        return ColumnType::Boolean;
    if (type == QLatin1String("integer"))
        return ColumnType::Integer;
    if (type == QLatin1String("bigint"))
        return ColumnType::BigInt;
    if (type == QLatin1String("double precision"))
        return ColumnType::Double;
    if (type == QLatin1String("timestamptz"))
        return ColumnType::Timestamptz;
    if (type == QLatin1String("jsonb"))
        return ColumnType::Jsonb;
    if (type == QLatin1String("text[]"))
        return ColumnType::TextArray;
    return std::nullopt;
}

QString postgresTypeName(ColumnType type)
{
    switch (type) {
    case ColumnType::Uuid: return QStringLiteral("uuid");
    case ColumnType::Text: return QStringLiteral("text");
    case ColumnType::Boolean: return QStringLiteral("boolean");
    case ColumnType::Integer: return QStringLiteral("integer");
    case ColumnType::BigInt: return QStringLiteral("bigint");
    case ColumnType::Double: return QStringLiteral("double precision");
    case ColumnType::Timestamptz: return QStringLiteral("timestamp with time zone");
    case ColumnType::Jsonb: return QStringLiteral("jsonb");
    case ColumnType::TextArray: return QStringLiteral("text[]");
    }
    return {};
}

bool isTextual(ColumnType type)
{
    return type == ColumnType::Text;
}

bool isComparable(ColumnType type)
{
    return type != ColumnType::Jsonb && type != ColumnType::TextArray;
}
