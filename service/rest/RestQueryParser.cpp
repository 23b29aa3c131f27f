#include "RestQueryParser.h"

namespace {

constexpr int maxDepth = 16;
constexpr qsizetype maxListItems = 10'000;

const QStringList supportedOperators{QStringLiteral("eq"),   QStringLiteral("neq"),  QStringLiteral("gt"),
                                     QStringLiteral("gte"),  QStringLiteral("lt"),   QStringLiteral("lte"),
                                     QStringLiteral("like"), QStringLiteral("ilike"), QStringLiteral("is"),
                                     QStringLiteral("in")};
const QStringList knownOperators{QStringLiteral("match"), QStringLiteral("imatch"), QStringLiteral("cs"),
                                 QStringLiteral("cd"),    QStringLiteral("ov"),     QStringLiteral("sl"),
                                 QStringLiteral("sr"),    QStringLiteral("nxr"),    QStringLiteral("nxl"),
                                 QStringLiteral("adj"),   QStringLiteral("fts"),    QStringLiteral("plfts"),
                                 QStringLiteral("phfts"), QStringLiteral("wfts"),   QStringLiteral("isdistinct")};

using Error = std::unexpected<ApiError>;

Error failure(const QString &what, const QString &details = {})
{
    return Error(ApiError::parse(what, details));
}

// A cursor over one parameter's text.
class Cursor
{
public:
    explicit Cursor(QStringView text)
        : m_text(text)
    {
    }

    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar peek() const { return atEnd() ? QChar() : m_text[m_pos]; }
    bool accept(QChar c)
    {
        if (peek() != c)
            return false;
        ++m_pos;
        return true;
    }
    bool lookingAt(QStringView word) const { return m_text.sliced(std::min(m_pos, m_text.size())).startsWith(word); }
    bool accept(QStringView word)
    {
        if (!lookingAt(word))
            return false;
        m_pos += word.size();
        return true;
    }
    void skipSpaces()
    {
        while (!atEnd() && peek().isSpace())
            ++m_pos;
    }
    // A name: a run of letters, digits, "_" and "$", or a double-quoted text; never empty.
    std::optional<QString> name()
    {
        if (peek() == u'"') {
            const std::optional<QString> text = quoted();
            if (!text || text->isEmpty())
                return std::nullopt;
            return text;
        }
        const qsizetype start = m_pos;
        while (!atEnd() && (peek().isLetterOrNumber() || peek() == u'_' || peek() == u'$'))
            ++m_pos;
        if (m_pos == start)
            return std::nullopt;
        return m_text.sliced(start, m_pos - start).toString();
    }
    // "…" with backslash escapes; the cursor is on the opening quote.
    std::optional<QString> quoted()
    {
        if (!accept(u'"'))
            return std::nullopt;
        QString out;
        while (!atEnd()) {
            const QChar c = m_text[m_pos++];
            if (c == u'"')
                return out;
            if (c == u'\\') {
                if (atEnd())
                    return std::nullopt;
                out.append(m_text[m_pos++]);
                continue;
            }
            out.append(c);
        }
        return std::nullopt;
    }
    // Everything up to (not including) one of `stops`.
    QString until(QStringView stops)
    {
        const qsizetype start = m_pos;
        while (!atEnd() && !stops.contains(peek()))
            ++m_pos;
        return m_text.sliced(start, m_pos - start).toString();
    }
    QString takeRest()
    {
        const QString rest = m_text.sliced(std::min(m_pos, m_text.size())).toString();
        m_pos = m_text.size();
        return rest;
    }
    QString near() const { return m_text.sliced(std::min(m_pos, m_text.size())).left(40).toString(); }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

std::expected<QStringList, ApiError> parseList(Cursor &cursor)
{
    if (!cursor.accept(u'('))
        return failure(QStringLiteral("an \"in\" filter needs a list in parentheses: in.(a,b)"));
    QStringList items;
    if (cursor.accept(u')'))
        return items;
    for (;;) {
        if (items.size() >= maxListItems)
            return failure(QStringLiteral("an \"in\" list holds more than %1 items").arg(maxListItems));
        if (cursor.peek() == u'"') {
            const std::optional<QString> item = cursor.quoted();
            if (!item)
                return failure(QStringLiteral("unterminated quoted item in a list"));
            items.append(*item);
        } else {
            items.append(cursor.until(u",)"));
        }
        if (cursor.accept(u')'))
            return items;
        if (!cursor.accept(u','))
            return failure(QStringLiteral("unexpected text in a list"), cursor.near());
    }
}

// "->key" steps and a last "->>key" after a column name: the keys of a text path into a
// jsonb column. Filters compare text, so the path must end in "->>".
std::expected<QStringList, ApiError> parseJsonPath(const QString &column, Cursor &cursor)
{
    QStringList keys;
    bool asText = false;
    while (cursor.lookingAt(u"->")) {
        if (asText)
            return failure(QStringLiteral("the JSON path on \"%1\" goes on after \"->>\"").arg(column));
        asText = cursor.accept(u"->>");
        if (!asText)
            cursor.accept(u"->");
        const std::optional<QString> key = cursor.name();
        if (!key)
            return failure(QStringLiteral("failed to parse the JSON path on \"%1\"").arg(column), cursor.near());
        keys.append(*key);
    }
    if (!keys.isEmpty() && !asText)
        return failure(QStringLiteral("filters on \"%1\" take a text path ending in \"->>\"").arg(column));
    return keys;
}

// The column of a filter key and the JSON path after it ("consent_snapshot->>save_archive").
std::expected<std::pair<QString, QStringList>, ApiError> parseFilterTarget(const QString &key)
{
    if (!key.contains(QLatin1String("->")))
        return std::pair<QString, QStringList>{key, {}};
    Cursor cursor(key);
    const std::optional<QString> column = cursor.name();
    if (!column)
        return failure(QStringLiteral("\"%1\" is not a column name").arg(key.left(80)));
    const std::expected<QStringList, ApiError> path = parseJsonPath(*column, cursor);
    if (!path)
        return std::unexpected(path.error());
    if (!cursor.atEnd())
        return failure(QStringLiteral("unexpected text after the JSON path of \"%1\"").arg(*column), cursor.near());
    return std::pair<QString, QStringList>{*column, *path};
}

// "op.value" after the column (and after "not."), up to the end of `cursor` or, inside a
// group, up to the next "," or ")".
std::expected<RestFilterCondition, ApiError> parseCondition(const QString &column, Cursor &cursor, bool inGroup)
{
    RestFilterCondition condition;
    condition.column = column;
    const std::optional<QString> op = cursor.name();
    if (!op)
        return failure(QStringLiteral("failed to parse the filter on \"%1\": an operator is missing").arg(column));
    if (knownOperators.contains(*op) || cursor.peek() == u'(')
        return failure(QStringLiteral("the operator \"%1\" is not supported by this service").arg(*op));
    if (!supportedOperators.contains(*op))
        return failure(QStringLiteral("failed to parse the filter on \"%1\": unknown operator \"%2\"").arg(column, *op));
    if (!cursor.accept(u'.'))
        return failure(QStringLiteral("failed to parse the filter on \"%1\": \"%2\" needs a value after a \".\"").arg(column, *op));
    condition.op = *op;
    if (*op == QLatin1String("in")) {
        const std::expected<QStringList, ApiError> list = parseList(cursor);
        if (!list)
            return std::unexpected(list.error());
        condition.values = *list;
    } else if (inGroup && cursor.peek() == u'"') {
        const std::optional<QString> value = cursor.quoted();
        if (!value)
            return failure(QStringLiteral("unterminated quoted value in a group"));
        condition.value = *value;
    } else {
        condition.value = inGroup ? cursor.until(u",)") : cursor.takeRest();
    }
    if (*op == QLatin1String("is")) {
        const QString word = condition.value.toLower();
        if (word != QLatin1String("null") && word != QLatin1String("true") && word != QLatin1String("false")
            && word != QLatin1String("unknown"))
            return failure(QStringLiteral("\"is\" takes null, true, false or unknown, not \"%1\"").arg(condition.value.left(40)));
        condition.value = word;
    }
    return condition;
}

std::expected<FilterNode, ApiError> parseGroupItems(FilterNode::Kind kind, Cursor &cursor, int depth);

// One item of a group: "[not.]and(…)", "[not.]or(…)" or "column.[not.]op.value".
std::expected<FilterNode, ApiError> parseGroupItem(Cursor &cursor, int depth)
{
    bool negated = false;
    const std::optional<QString> first = cursor.name();
    if (!first)
        return failure(QStringLiteral("failed to parse a group item"), cursor.near());
    QString head = *first;
    if (head == QLatin1String("not") && cursor.accept(u'.')) {
        negated = true;
        const std::optional<QString> next = cursor.name();
        if (!next)
            return failure(QStringLiteral("failed to parse a group item after \"not.\""), cursor.near());
        head = *next;
    }
    if ((head == QLatin1String("and") || head == QLatin1String("or")) && cursor.peek() == u'(') {
        std::expected<FilterNode, ApiError> group = parseGroupItems(
            head == QLatin1String("and") ? FilterNode::Kind::And : FilterNode::Kind::Or, cursor, depth + 1);
        if (group)
            group->negated = negated;
        return group;
    }
    if (negated)
        return failure(QStringLiteral("\"not.\" in a group goes after the column: column.not.operator.value"));
    const std::expected<QStringList, ApiError> path = parseJsonPath(head, cursor);
    if (!path)
        return std::unexpected(path.error());
    FilterNode node;
    if (!cursor.accept(u'.'))
        return failure(QStringLiteral("failed to parse the group item \"%1\": expected column.operator.value").arg(head));
    if (cursor.accept(u"not.")) // "col.not.op.value"
        node.negated = true;
    const std::expected<RestFilterCondition, ApiError> condition = parseCondition(head, cursor, true);
    if (!condition)
        return std::unexpected(condition.error());
    node.condition = *condition;
    node.condition.jsonPath = *path;
    return node;
}

std::expected<FilterNode, ApiError> parseGroupItems(FilterNode::Kind kind, Cursor &cursor, int depth)
{
    if (depth > maxDepth)
        return failure(QStringLiteral("filter groups are nested more than %1 deep").arg(maxDepth));
    if (!cursor.accept(u'('))
        return failure(QStringLiteral("a group needs its conditions in parentheses: or=(a.eq.1,b.eq.2)"));
    FilterNode group;
    group.kind = kind;
    for (;;) {
        const std::expected<FilterNode, ApiError> item = parseGroupItem(cursor, depth);
        if (!item)
            return item;
        group.children.push_back(*item);
        if (cursor.accept(u')'))
            return group;
        if (!cursor.accept(u','))
            return failure(QStringLiteral("unexpected text in a group"), cursor.near());
    }
}

std::expected<std::vector<SelectItem>, ApiError> parseSelectList(Cursor &cursor, int depth, bool nested);

std::expected<SelectItem, ApiError> parseSelectItem(Cursor &cursor, int depth)
{
    SelectItem item;
    cursor.skipSpaces();
    if (cursor.accept(u'*')) {
        item.kind = SelectItem::Kind::Star;
        return item;
    }
    if (cursor.accept(u"..."))
        return failure(QStringLiteral("spread embedding (\"...\") is not supported by this service"));
    std::optional<QString> name = cursor.name();
    if (!name)
        return failure(QStringLiteral("failed to parse the select parameter"), cursor.near());
    if (cursor.lookingAt(u"::"))
        return failure(QStringLiteral("casts (\"::\") are not supported by this service"));
    if (cursor.accept(u':')) {
        item.alias = *name;
        name = cursor.name();
        if (!name)
            return failure(QStringLiteral("failed to parse the select parameter after the alias \"%1\"").arg(item.alias));
    }
    item.name = *name;
    if (cursor.accept(u"::"))
        return failure(QStringLiteral("casts (\"::\") are not supported by this service"));
    if (cursor.peek() == u'-')
        return failure(QStringLiteral("JSON paths (\"->\") are not supported by this service"));
    while (cursor.accept(u'!')) {
        const std::optional<QString> word = cursor.name();
        if (!word)
            return failure(QStringLiteral("failed to parse an embedding hint after \"!\""));
        if (*word == QLatin1String("inner"))
            item.inner = true;
        else if (*word != QLatin1String("left"))
            item.hint = *word;
    }
    if (cursor.peek() == u'(') {
        item.kind = SelectItem::Kind::Embed;
        cursor.accept(u'(');
        const std::expected<std::vector<SelectItem>, ApiError> children = parseSelectList(cursor, depth + 1, true);
        if (!children)
            return std::unexpected(children.error());
        item.children = *children;
    } else if (!item.hint.isEmpty() || item.inner) {
        return failure(QStringLiteral("\"%1\" has an embedding hint but no column list").arg(item.name));
    }
    return item;
}

// Items up to the end, or up to the ")" that closes an embedding when `nested`.
std::expected<std::vector<SelectItem>, ApiError> parseSelectList(Cursor &cursor, int depth, bool nested)
{
    if (depth > maxDepth)
        return failure(QStringLiteral("embedded resources are nested more than %1 deep").arg(maxDepth));
    std::vector<SelectItem> items;
    cursor.skipSpaces();
    if (nested ? cursor.accept(u')') : cursor.atEnd())
        return items;
    for (;;) {
        const std::expected<SelectItem, ApiError> item = parseSelectItem(cursor, depth);
        if (!item)
            return std::unexpected(item.error());
        items.push_back(*item);
        cursor.skipSpaces();
        if (nested && cursor.accept(u')'))
            return items;
        if (!nested && cursor.atEnd())
            return items;
        if (!cursor.accept(u','))
            return failure(QStringLiteral("failed to parse the select parameter"), cursor.near());
    }
}

std::expected<qint64, ApiError> parseCount(const QString &key, const QString &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value < 0)
        return failure(QStringLiteral("\"%1\" must be a whole number of 0 or more").arg(key));
    return value;
}

// "a.b.c" → path ["a","b"] and "c".
std::pair<QStringList, QString> splitPath(const QString &key)
{
    QStringList parts = key.split(QLatin1Char('.'));
    const QString last = parts.takeLast();
    return {parts, last};
}

} // namespace

namespace RestQueryParser {

std::expected<std::vector<SelectItem>, ApiError> parseSelect(const QString &text)
{
    Cursor cursor(text);
    return parseSelectList(cursor, 0, false);
}

std::expected<FilterNode, ApiError> parseLogic(FilterNode::Kind kind, const QString &text)
{
    Cursor cursor(text);
    std::expected<FilterNode, ApiError> group = parseGroupItems(kind, cursor, 0);
    if (group && !cursor.atEnd())
        return failure(QStringLiteral("unexpected text after a group"), cursor.near());
    return group;
}

std::expected<FilterNode, ApiError> parseFilter(const QString &column, const QString &text)
{
    Cursor cursor(text);
    FilterNode node;
    if (cursor.accept(u"not."))
        node.negated = true;
    const std::expected<RestFilterCondition, ApiError> condition = parseCondition(column, cursor, false);
    if (!condition)
        return std::unexpected(condition.error());
    if (!cursor.atEnd())
        return failure(QStringLiteral("unexpected text after the filter on \"%1\"").arg(column), cursor.near());
    node.condition = *condition;
    return node;
}

std::expected<std::vector<OrderTerm>, ApiError> parseOrder(const QString &text)
{
    std::vector<OrderTerm> terms;
    Cursor cursor(text);
    while (!cursor.atEnd()) {
        OrderTerm term;
        const std::optional<QString> column = cursor.name();
        if (!column)
            return failure(QStringLiteral("failed to parse the order parameter"), cursor.near());
        if (cursor.peek() == u'(')
            return failure(QStringLiteral("ordering by an embedded resource is not supported by this service"));
        term.column = *column;
        while (cursor.accept(u'.')) {
            const std::optional<QString> word = cursor.name();
            if (word == QLatin1String("asc"))
                term.ascending = true;
            else if (word == QLatin1String("desc"))
                term.ascending = false;
            else if (word == QLatin1String("nullsfirst"))
                term.nullsFirst = true;
            else if (word == QLatin1String("nullslast"))
                term.nullsFirst = false;
            else
                return failure(QStringLiteral("failed to parse the order parameter: \"%1\" is not asc, desc, nullsfirst or nullslast")
                                   .arg(word.value_or(QString()).left(40)));
        }
        terms.push_back(term);
        if (!cursor.atEnd() && !cursor.accept(u','))
            return failure(QStringLiteral("failed to parse the order parameter"), cursor.near());
    }
    return terms;
}

std::expected<QStringList, ApiError> parseColumnList(const QString &text)
{
    QStringList columns;
    Cursor cursor(text);
    while (!cursor.atEnd()) {
        cursor.skipSpaces();
        const std::optional<QString> column = cursor.name();
        if (!column)
            return failure(QStringLiteral("failed to parse a column list"), cursor.near());
        columns.append(*column);
        cursor.skipSpaces();
        if (!cursor.atEnd() && !cursor.accept(u','))
            return failure(QStringLiteral("failed to parse a column list"), cursor.near());
    }
    return columns;
}

std::expected<RestQuery, ApiError> parse(const QueryItems &items)
{
    RestQuery query;
    for (const auto &[key, value] : items) {
        const auto [path, last] = splitPath(key);
        if (key == QLatin1String("select")) {
            const auto select = parseSelect(value);
            if (!select)
                return std::unexpected(select.error());
            query.select = *select;
            query.hasSelect = true;
        } else if (key == QLatin1String("order")) {
            const auto order = parseOrder(value);
            if (!order)
                return std::unexpected(order.error());
            query.order = *order;
        } else if (key == QLatin1String("limit") || key == QLatin1String("offset")) {
            const auto count = parseCount(key, value);
            if (!count)
                return std::unexpected(count.error());
            (key == QLatin1String("limit") ? query.limit : query.offset) = *count;
        } else if (key == QLatin1String("on_conflict") || key == QLatin1String("columns")) {
            const auto columns = parseColumnList(value);
            if (!columns)
                return std::unexpected(columns.error());
            if (key == QLatin1String("columns"))
                query.columns = *columns;
            else
                query.onConflict = *columns;
        } else if (!path.isEmpty() && (last == QLatin1String("order") || last == QLatin1String("limit")
                                       || last == QLatin1String("offset") || last == QLatin1String("select"))) {
            return failure(QStringLiteral("\"%1\" on an embedded resource is not supported by this service").arg(key.left(80)));
        } else if (last == QLatin1String("or") || last == QLatin1String("and")) {
            const bool negated = path.endsWith(QLatin1String("not"));
            QStringList scope = path;
            if (negated)
                scope.removeLast();
            auto group = parseLogic(last == QLatin1String("or") ? FilterNode::Kind::Or : FilterNode::Kind::And, value);
            if (!group)
                return std::unexpected(group.error());
            group->negated = negated;
            query.filters.push_back({scope, *group});
        } else {
            if (last.isEmpty() || path.contains(QString()))
                return failure(QStringLiteral("\"%1\" is not a column name").arg(key.left(80)));
            const auto target = parseFilterTarget(last);
            if (!target)
                return std::unexpected(target.error());
            const auto &[column, jsonPath] = *target;
            auto filter = parseFilter(column, value);
            if (!filter)
                return std::unexpected(filter.error());
            filter->condition.jsonPath = jsonPath;
            query.filters.push_back({path, *filter});
        }
    }
    return query;
}

} // namespace RestQueryParser
