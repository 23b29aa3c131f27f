#include "FeedBinding.h"

#include "RowRules.h"
#include "SchemaCatalog.h"
#include "ValueCodec.h"

#include <QCryptographicHash>

namespace {

// Stored values compare as numbers when both are numbers, else as text.
int compareStored(const QVariant &a, const QVariant &b)
{
    const auto numeric = [](const QVariant &v) {
        return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::Double;
    };
    if (numeric(a) && numeric(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    return QString::compare(a.toString(), b.toString());
}

QStringList listItems(QStringView text)
{
    // "(a,b,"c d")": items split at commas outside double quotes.
    QStringList items;
    QString current;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (c == QLatin1Char(',') && !quoted)
            items.append(std::exchange(current, {}));
        else
            current.append(c);
    }
    items.append(current);
    return items;
}

// A positive id below 2^48 (exact in a JavaScript number) from what a binding asks for.
qint64 contentId(const FeedBinding &binding)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &part : {binding.event, binding.schema, binding.table, binding.filter}) {
        hash.addData(part.toUtf8());
        hash.addData(QByteArrayView("\0", 1));
    }
    const QByteArray digest = hash.result();
    qint64 id = 0;
    for (int i = 0; i < 6; ++i)
        id = (id << 8) | quint8(digest[i]);
    return id == 0 ? 1 : id;
}

} // namespace

std::expected<FeedBinding, QString> FeedBinding::parse(const QJsonObject &json, const SchemaCatalog &catalog)
{
    FeedBinding binding;
    binding.event = json.value(QLatin1String("event")).toString(QStringLiteral("*")).toUpper();
    binding.schema = json.value(QLatin1String("schema")).toString(QStringLiteral("public"));
    binding.table = json.value(QLatin1String("table")).toString();
    binding.filter = json.value(QLatin1String("filter")).toString();
    if (!QStringList{QStringLiteral("*"), QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE")}.contains(binding.event))
        return std::unexpected(QStringLiteral("unknown event %1").arg(binding.event.left(20)));
    binding.tableSchema = catalog.table(binding.table);
    if (binding.schema != QLatin1String("public") || !binding.tableSchema || !RowRules::forTable(binding.table))
        return std::unexpected(QStringLiteral("no table %1.%2").arg(binding.schema.left(40), binding.table.left(80)));
    binding.id = contentId(binding);
    if (binding.filter.isEmpty())
        return binding;
    const qsizetype equals = binding.filter.indexOf(QLatin1Char('='));
    const qsizetype dot = binding.filter.indexOf(QLatin1Char('.'), equals + 1);
    if (equals <= 0 || dot < 0)
        return std::unexpected(QStringLiteral("invalid filter %1").arg(binding.filter.left(80)));
    const QString columnName = binding.filter.left(equals);
    binding.op = binding.filter.mid(equals + 1, dot - equals - 1);
    const QString text = binding.filter.mid(dot + 1);
    const auto &columns = binding.tableSchema->columns;
    const auto found = std::find_if(columns.begin(), columns.end(), [&](const ColumnSchema &c) { return c.name == columnName; });
    if (found == columns.end())
        return std::unexpected(QStringLiteral("no column %1").arg(columnName.left(80)));
    binding.column = int(found - columns.begin());
    QStringList texts{text};
    if (binding.op == QLatin1String("in")) {
        if (!text.startsWith(QLatin1Char('(')) || !text.endsWith(QLatin1Char(')')))
            return std::unexpected(QStringLiteral("invalid filter %1").arg(binding.filter.left(80)));
        texts = listItems(QStringView(text).sliced(1, text.size() - 2));
    } else if (!QStringList{QStringLiteral("eq"), QStringLiteral("neq"), QStringLiteral("lt"), QStringLiteral("lte"),
                            QStringLiteral("gt"), QStringLiteral("gte")}
                    .contains(binding.op)) {
        return std::unexpected(QStringLiteral("unknown filter operator %1").arg(binding.op.left(20)));
    }
    for (const QString &item : std::as_const(texts)) {
        const std::expected<QVariant, ApiError> value = ValueCodec::fromText(*found, item);
        if (!value)
            return std::unexpected(value.error().message);
        binding.values.append(*value);
    }
    return binding;
}

bool FeedBinding::matches(const RowChange &change) const
{
    if (change.table != tableSchema)
        return false;
    if (event != QLatin1String("*") && event != RowChange::typeName(change.type))
        return false;
    if (column < 0)
        return true;
    const QVariantList &row = change.values();
    if (column >= row.size() || row[column].isNull())
        return false;
    const QVariant &value = row[column];
    if (op == QLatin1String("in"))
        return std::any_of(values.begin(), values.end(), [&](const QVariant &v) { return compareStored(value, v) == 0; });
    const int order = compareStored(value, values.value(0));
    if (op == QLatin1String("eq"))
        return order == 0;
    if (op == QLatin1String("neq"))
        return order != 0;
    if (op == QLatin1String("lt"))
        return order < 0;
    if (op == QLatin1String("lte"))
        return order <= 0;
    if (op == QLatin1String("gt"))
        return order > 0;
    return order >= 0;
}

QString FeedBinding::equalityKey() const
{
    if (column < 0 || op != QLatin1String("eq") || values.size() != 1)
        return {};
    const ColumnType type = tableSchema->columns[size_t(column)].type;
    if (type != ColumnType::Text && type != ColumnType::Uuid)
        return {};
    return values.first().toString();
}

QJsonObject FeedBinding::toJson() const
{
    QJsonObject json{{QStringLiteral("id"), id},
                     {QStringLiteral("event"), event},
                     {QStringLiteral("schema"), schema},
                     {QStringLiteral("table"), table}};
    if (!filter.isEmpty())
        json.insert(QStringLiteral("filter"), filter);
    return json;
}
