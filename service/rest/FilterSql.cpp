#include "FilterSql.h"

#include "ValueCodec.h"

namespace {

ApiError noOperator(const QString &op, ColumnType type)
{
    return ApiError::make(400, QStringLiteral("42883"),
                          QStringLiteral("operator does not exist: %1 %2 unknown").arg(postgresTypeName(type), op));
}

std::expected<SqlFragment, ApiError> leaf(const TableSchema &table, const FilterCondition &condition, const QString &alias)
{
    const ColumnSchema *column = table.column(condition.column);
    if (!column)
        return std::unexpected(ApiError::unknownColumn(table.name, condition.column));
    const QString target = SqlFragment::column(alias, column->name);
    SqlFragment out;
    const QString &op = condition.op;
    if (op == QLatin1String("is")) {
        if (condition.value == QLatin1String("null") || condition.value == QLatin1String("unknown"))
            return out.append(target + QStringLiteral(" IS NULL"));
        if (column->type != ColumnType::Boolean)
            return std::unexpected(ApiError::make(400, QStringLiteral("42804"),
                                                  QStringLiteral("argument of IS %1 must be type boolean, not type %2")
                                                      .arg(condition.value.toUpper(), postgresTypeName(column->type))));
        return out.append(target + (condition.value == QLatin1String("true") ? QStringLiteral(" IS 1") : QStringLiteral(" IS 0")));
    }
    if (op == QLatin1String("like") || op == QLatin1String("ilike")) {
        if (!isTextual(column->type))
            return std::unexpected(noOperator(op == QLatin1String("like") ? QStringLiteral("~~") : QStringLiteral("~~*"), column->type));
        if (op == QLatin1String("like"))
            return out.append(target + QStringLiteral(" GLOB ")).bind(FilterSql::likeToGlob(condition.value));
        // SQLite's LIKE ignores case (for ASCII letters), as "ilike" does.
        return out.append(target + QStringLiteral(" LIKE ")).bind(QString(condition.value).replace(QLatin1Char('*'), QLatin1Char('%')))
            .append(QStringLiteral(" ESCAPE '\\'"));
    }
    if (!isComparable(column->type))
        return std::unexpected(noOperator(QStringLiteral("="), column->type));
    if (op == QLatin1String("in")) {
        if (condition.values.isEmpty())
            return out.append(QStringLiteral("0"));
        out.append(target + QStringLiteral(" IN ("));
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
        return out.append(target + sql).bind(*value);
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
