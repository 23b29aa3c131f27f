#include "ChangeFrames.h"

#include "JsonWriter.h"
#include "RowChange.h"
#include "TableSchema.h"
#include "Timestamp.h"
#include "ValueCodec.h"

namespace {

// The short Postgres name of a column type, as pg_type has it.
QString shortTypeName(ColumnType type)
{
    switch (type) {
    case ColumnType::Uuid: return QStringLiteral("uuid");
    case ColumnType::Text: return QStringLiteral("text");
    case ColumnType::Boolean: return QStringLiteral("bool");
    case ColumnType::Integer: return QStringLiteral("int4");
    case ColumnType::BigInt: return QStringLiteral("int8");
    case ColumnType::Double: return QStringLiteral("float8");
    case ColumnType::Timestamptz: return QStringLiteral("timestamptz");
    case ColumnType::Jsonb: return QStringLiteral("jsonb");
    case ColumnType::TextArray: return QStringLiteral("_text");
    }
    return {};
}

void writeColumns(JsonWriter &out, const TableSchema &table)
{
    out.beginArray();
    for (const ColumnSchema &column : table.columns) {
        out.beginObject();
        out.key(u"name");
        out.string(column.name);
        out.key(u"type");
        out.string(shortTypeName(column.type));
        out.endObject();
    }
    out.endArray();
}

void writeRow(JsonWriter &out, const TableSchema &table, const QVariantList &values)
{
    out.beginObject();
    for (size_t i = 0; i < table.columns.size() && i < size_t(values.size()); ++i) {
        out.key(table.columns[i].name);
        ValueCodec::write(out, table.columns[i].type, values[int(i)]);
    }
    out.endObject();
}

// The primary key columns of a row as it was.
void writeKey(JsonWriter &out, const TableSchema &table, const QVariantList &values)
{
    out.beginObject();
    const UniqueKey *key = table.primaryKey();
    for (size_t i = 0; key && i < table.columns.size() && i < size_t(values.size()); ++i) {
        if (!key->columns.contains(table.columns[i].name))
            continue;
        out.key(table.columns[i].name);
        ValueCodec::write(out, table.columns[i].type, values[int(i)]);
    }
    out.endObject();
}

QString frameKey(FeedSerializer::Version version, const QString &topic, const QList<qint64> &ids)
{
    QString key = version == FeedSerializer::Version::V2 ? QStringLiteral("2:") : QStringLiteral("1:");
    for (const qint64 id : ids)
        key += QString::number(id) + QLatin1Char(',');
    return key + QLatin1Char(':') + topic;
}

// The "data" of a postgres_changes payload.
QByteArray changeData(const RowChange &change, qint64 committedAtMicros)
{
    JsonWriter out;
    out.beginObject();
    out.key(u"type");
    out.string(RowChange::typeName(change.type));
    out.key(u"schema");
    out.string(u"public");
    out.key(u"table");
    out.string(change.table->name);
    out.key(u"commit_timestamp");
    out.string(Timestamp::formatZulu(committedAtMicros));
    out.key(u"columns");
    writeColumns(out, *change.table);
    out.key(u"record");
    writeRow(out, *change.table, change.newValues);
    out.key(u"old_record");
    writeKey(out, *change.table, change.oldValues);
    out.key(u"errors");
    out.null();
    out.endObject();
    return out.take();
}

} // namespace

ChangeFrames::ChangeFrames(const RowChange &change, qint64 committedAtMicros)
    : m_change(change)
    , m_committedAt(committedAtMicros)
{
}

const QString &ChangeFrames::frame(FeedSerializer::Version version, const QString &topic, const QList<qint64> &ids)
{
    const QString key = frameKey(version, topic, ids);
    const auto found = m_frames.constFind(key);
    if (found != m_frames.constEnd())
        return *found;
    if (m_data.isEmpty())
        m_data = changeData(m_change, m_committedAt);
    JsonWriter payload;
    payload.beginObject();
    payload.key(u"ids");
    payload.beginArray();
    for (const qint64 id : ids)
        payload.integer(id);
    payload.endArray();
    payload.key(u"data");
    payload.raw(m_data);
    payload.endObject();
    const QByteArray frame = FeedSerializer::encode(version, topic, QStringLiteral("postgres_changes"), payload.bytes(),
                                                    QJsonValue::Null, QJsonValue::Null);
    return *m_frames.insert(key, QString::fromUtf8(frame));
}
