#include "FilterSql.h"

#include "ValueCodec.h"

namespace {

ApiError noOperator(const QString &op, ColumnType type)
{
    return ApiError::make(400, QStringLiteral("42883"),
                          QStringLiteral("operator does not exist: %1 %2 unknown").arg(postgresTypeName(type), op));
}

// What a condition compares: the column itself, or for a "->>" path the text at that path
// (true/false as Postgres writes them, JSON null as SQL NULL), which compares as text.
struct Target
{
    SqlFragment sql;
    ColumnSchema column;
};

std::expected<Target, ApiError> targetOf(const TableSchema &table, const RestFilterCondition &condition, const QString &alias)
{
    const ColumnSchema *column = table.column(condition.column);
    if (!column)
        return std::unexpected(ApiError::unknownColumn(table.name, condition.column));
    Target target{SqlFragment().append(SqlFragment::column(alias, column->name)), *column};
    if (condition.jsonPath.isEmpty())
        return target;
    if (column->type != ColumnType::Jsonb)
        return std::unexpected(noOperator(QStringLiteral("->>"), column->type));
    QString path = QStringLiteral("$");
    for (const QString &key : condition.jsonPath) {
        // SQLite's JSON paths have no escape for a quote inside a quoted key.
        if (key.contains(QLatin1Char('"')))
            return std::unexpected(ApiError::parse(QStringLiteral("a JSON key with a double quote is not supported by this service")));
        path += QStringLiteral(".\"") + key + QLatin1Char('"');
    }
    const QString document = SqlFragment::column(alias, column->name);
    target.sql = SqlFragment();
    target.sql.append(QStringLiteral("(CASE json_type(%1, ").arg(document)).bind(path)
        .append(QStringLiteral(") WHEN 'true' THEN 'true' WHEN 'false' THEN 'false' ELSE CAST(json_extract(%1, ").arg(document))
        .bind(path)
        .append(QStringLiteral(") AS TEXT) END)"));
    target.column = ColumnSchema{column->name, ColumnType::Text, false, false};
    return target;
}

std::expected<SqlFragment, ApiError> leaf(const TableSchema &table, const RestFilterCondition &condition, const QString &alias)
{
    const std::expected<Target, ApiError> found = targetOf(table, condition, alias);
    if (!found)
        return std::unexpected(found.error());
    const ColumnSchema *column = &found->column;
    SqlFragment out = found->sql;
    const QString &op = condition.op;
    if (op == QLatin1String("is")) {
        if (condition.value == QLatin1String("null") || condition.value == QLatin1String("unknown"))
            return out.append(QStringLiteral(" IS NULL"));
        if (column->type != ColumnType::Boolean)
            return std::unexpected(ApiError::make(400, QStringLiteral("42804"),
                                                  QStringLiteral("argument of IS %1 must be type boolean, not type %2")
                                                      .arg(condition.value.toUpper(), postgresTypeName(column->type))));
        return out.append(condition.value == QLatin1String("true") ? QStringLiteral(" IS 1") : QStringLiteral(" IS 0"));
    }
    if (op == QLatin1String("like") || op == QLatin1String("ilike")) {
        if (!isTextual(column->type))
            return std::unexpected(noOperator(op == QLatin1String("like") ? QStringLiteral("~~") : QStringLiteral("~~*"), column->type));
        if (op == QLatin1String("like"))
            return out.append(QStringLiteral(" GLOB ")).bind(FilterSql::likeToGlob(condition.value));
        // SQLite's LIKE ignores case (for ASCII letters), as "ilike" does.
        return out.append(QStringLiteral(" LIKE ")).bind(QString(condition.value).replace(QLatin1Char('*'), QLatin1Char('%')))
            .append(QStringLiteral(" ESCAPE '\\'"));
    }
    if (!isComparable(column->type))
        return std::unexpected(noOperator(QStringLiteral("="), column->type));
    if (op == QLatin1String("in")) {
        if (condition.values.isEmpty())
            return SqlFragment().append(QStringLiteral("0"));
        out.append(QStringLiteral(" IN ("));
        for (qsizetype i = 0; i < condition.values.size(); ++i) {
            const std::expected<QVariant, ApiError> value = ValueCodec::fromText(*column, condition.values[i]);
            if (!value)
                return std::unexpected(value.error());
            if (i > 0)
                out.append(QStringLiteral(", "));
            out.bind(*value);
        }
        return out.append(QStringLiteral(")"));
    }
    static const QList<std::pair<QString, QString>> comparisons{
        {QStringLiteral("eq"), QStringLiteral(" = ")},  {QStringLiteral("neq"), QStringLiteral(" <> ")},
        {QStringLiteral("gt"), QStringLiteral(" > ")},  {QStringLiteral("gte"), QStringLiteral(" >= ")},
        {QStringLiteral("lt"), QStringLiteral(" < ")},  {QStringLiteral("lte"), QStringLiteral(" <= ")}};
    for (const auto &[name, sql] : comparisons) {
        if (name != op)
            continue;
        const std::expected<QVariant, ApiError> value = ValueCodec::fromText(*column, condition.value);
        if (!value)
            return std::unexpected(value.error());
        return out.append(sql).bind(*value);
    }
    return std::unexpected(ApiError::parse(QStringLiteral("unknown operator \"%1\"").arg(op)));
}

} // namespace

namespace FilterSql {

std::expected<SqlFragment, ApiError> condition(const TableSchema &table, const FilterNode &node, const QString &alias)
{
    std::expected<SqlFragment, ApiError> inner;
    if (node.kind == FilterNode::Kind::Condition) {
        inner = leaf(table, node.condition, alias);
    } else {
        SqlFragment group;
        group.append(QStringLiteral("("));
        for (std::size_t i = 0; i < node.children.size(); ++i) {
            const std::expected<SqlFragment, ApiError> child = condition(table, node.children[i], alias);
            if (!child)
                return child;
            if (i > 0)
                group.append(node.kind == FilterNode::Kind::And ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
            group.append(*child);
        }
        group.append(QStringLiteral(")"));
        inner = group;
    }
    if (!inner || !node.negated)
        return inner;
    SqlFragment negated;
    negated.append(QStringLiteral("NOT (")).append(*inner).append(QStringLiteral(")"));
    return negated;
}

QString likeToGlob(const QString &pattern)
{
    QString glob;
    const auto literal = [&glob](QChar c) {
        if (c == u'*' || c == u'?' || c == u'[')
            glob += QLatin1Char('[') + c + QLatin1Char(']');
        else
            glob += c;
    };
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'\\' && i + 1 < pattern.size())
            literal(pattern[++i]);
        else if (c == u'%' || c == u'*')
            glob += QLatin1Char('*');
        else if (c == u'_')
            glob += QLatin1Char('?');
        else
            literal(c);
    }
    return glob;
}

} // namespace FilterSql
