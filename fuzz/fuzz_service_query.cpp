// Feeds arbitrary bytes to the local service's request readers: the tables API's query string
// (select lists, filters, "or"/"and" groups, order, column lists), the time and uuid readers and
// the token check. None may crash, loop or run away with the stack, and what they accept must
// be sound: names are never empty, lists stay within their limits, and a time that reads
// writes back to text that reads as the same time.

#include "JwtCodec.h"
#include "RestQueryParser.h"
#include "Timestamp.h"
#include "UuidValue.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkSelect(const std::vector<SelectItem> &items, int depth)
{
    check(depth <= 17);
    for (const SelectItem &item : items) {
        if (item.kind == SelectItem::Kind::Star)
            continue;
        check(!item.name.isEmpty());
        check(item.kind == SelectItem::Kind::Embed || item.children.empty());
        checkSelect(item.children, depth + 1);
    }
}

void checkFilter(const FilterNode &node, int depth)
{
    check(depth <= 17);
    if (node.kind == FilterNode::Kind::Condition) {
        check(!node.condition.column.isEmpty());
        check(!node.condition.op.isEmpty());
        check(node.condition.values.size() <= 10'000);
        return;
    }
    check(!node.children.empty());
    for (const FilterNode &child : node.children)
        checkFilter(child, depth + 1);
}

void checkQuery(const QByteArray &bytes)
{
    const std::expected<RestQuery, ApiError> query = RestQueryParser::parse(ServiceRequest::decodeForm(bytes));
    if (!query) {
        check(query.error().status == 400 && !query.error().message.isEmpty());
        return;
    }
    checkSelect(query->select, 0);
    for (const ScopedFilter &filter : query->filters)
        checkFilter(filter.node, 0);
    for (const OrderTerm &term : query->order)
        check(!term.column.isEmpty());
}

void checkValues(const QString &text)
{
    if (const auto select = RestQueryParser::parseSelect(text))
        checkSelect(*select, 0);
    if (const auto group = RestQueryParser::parseLogic(FilterNode::Kind::Or, text))
        checkFilter(*group, 0);
    if (const auto filter = RestQueryParser::parseFilter(QStringLiteral("column"), text))
        checkFilter(*filter, 0);
    RestQueryParser::parseOrder(text);
    RestQueryParser::parseColumnList(text);

    if (const std::optional<qint64> micros = Timestamp::parse(text))
        check(Timestamp::parse(Timestamp::format(*micros)) == micros);
    if (const std::optional<QString> uuid = UuidValue::normalize(text))
        check(UuidValue::normalize(*uuid) == uuid && uuid->size() == 36);
    static const JwtCodec codec("a secret only this fuzzer knows");
    check(!codec.verify(text).has_value());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    checkQuery(bytes);
    checkValues(QString::fromUtf8(bytes));
    return 0;
}
