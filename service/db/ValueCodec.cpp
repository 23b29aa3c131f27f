#include "ValueCodec.h"

#include "TextValue.h"
#include "Timestamp.h"
#include "UuidValue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

QString jsonText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String: return value.toString();
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // Whole numbers as digits ("3000000000", not "3e+09").
        if (std::trunc(number) == number && std::abs(number) < 1e18)
            return QString::number(qint64(number));
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Array: return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object: return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    default: return QStringLiteral("null");
    }
}

QByteArray compactJson(const QJsonValue &value)
{
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    // A scalar: wrap in an array and take the element's text.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

std::expected<QVariant, ApiError> booleanFromText(const QString &text)
{
    const QString t = text.trimmed().toLower();
    static const QStringList truths{QStringLiteral("t"), QStringLiteral("true"), QStringLiteral("y"),
                                    QStringLiteral("yes"), QStringLiteral("on"), QStringLiteral("1")};
    static const QStringList falsities{QStringLiteral("f"), QStringLiteral("false"), QStringLiteral("n"),
                                       QStringLiteral("no"), QStringLiteral("off"), QStringLiteral("0")};
    if (truths.contains(t))
        return QVariant(1);
    if (falsities.contains(t))
        return QVariant(0);
    return std::unexpected(ApiError::invalidText(QStringLiteral("boolean"), text));
}

std::expected<QVariant, ApiError> integerFrom(ColumnType type, const QString &text, std::optional<double> number)
{
    const QString typeName = postgresTypeName(type);
    qint64 value = 0;
    if (number) {
        if (!std::isfinite(*number) || std::trunc(*number) != *number)
            return std::unexpected(ApiError::invalidText(typeName, text));
        if (std::abs(*number) > 9.2e18)
            return std::unexpected(ApiError::make(400, QStringLiteral("22003"),
                                                  QStringLiteral("value \"%1\" is out of range for type %2").arg(text, typeName)));
        value = qint64(*number);
    } else {
        bool ok = false;
        value = text.trimmed().toLongLong(&ok);
        if (!ok)
            return std::unexpected(ApiError::invalidText(typeName, text));
    }
    if (type == ColumnType::Integer
        && (value > std::numeric_limits<qint32>::max() || value < std::numeric_limits<qint32>::min()))
        return std::unexpected(ApiError::make(400, QStringLiteral("22003"),
                                              QStringLiteral("value \"%1\" is out of range for type integer").arg(text)));
    return QVariant(value);
}

// A number a JSON answer can give back: not NaN, not infinite.
std::expected<QVariant, ApiError> doubleFrom(const QString &text, std::optional<double> number)
{
    bool ok = true;
    const double value = number ? *number : text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::unexpected(ApiError::invalidText(QStringLiteral("double precision"), text));
    return QVariant(value);
}

std::expected<QVariant, ApiError> timestampFromText(const QString &text)
{
    const std::optional<qint64> micros = Timestamp::parse(text);
    if (!micros) {
        ApiError error = ApiError::invalidText(QStringLiteral("timestamp with time zone"), text);
        error.code = QStringLiteral("22007");
        return std::unexpected(error);
    }
    return QVariant(*micros);
}

std::expected<QVariant, ApiError> uuidFromText(const QString &text)
{
    const std::optional<QString> uuid = UuidValue::normalize(text);
    if (!uuid)
        return std::unexpected(ApiError::invalidText(QStringLiteral("uuid"), text));
    return QVariant(*uuid);
}

std::expected<QVariant, ApiError> textArrayFromJson(const QJsonValue &value)
{
    if (!value.isArray())
        return std::unexpected(ApiError::make(400, QStringLiteral("22P02"),
                                              QStringLiteral("malformed array literal: \"%1\"").arg(jsonText(value).left(200))));
    QJsonArray texts;
    for (const QJsonValue &item : value.toArray()) {
        if (item.isArray() || item.isObject())
            return std::unexpected(ApiError::make(400, QStringLiteral("22P02"),
                                                  QStringLiteral("malformed array literal: \"%1\"").arg(jsonText(value).left(200))));
        texts.append(item.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(jsonText(item)));
    }
    return QVariant(QString::fromUtf8(QJsonDocument(texts).toJson(QJsonDocument::Compact)));
}

// Text SQLite hands out as UTF-8.
QByteArrayView utf8Text(sqlite3_stmt *statement, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return QByteArrayView(text, sqlite3_column_bytes(statement, column));
}

void writeTimestamp(JsonWriter &out, qint64 micros)
{
    char text[Timestamp::maxTextSize];
    if (const qsizetype size = Timestamp::formatInto(micros, text); size > 0)
        out.asciiString(QByteArrayView(text, size));
    else
        out.string(Timestamp::format(micros));
}

// Writes the common stored forms without a QVariant; false leaves the value unwritten.
bool writeDirect(JsonWriter &out, ColumnType type, sqlite3_stmt *statement, int column)
{
    const int stored = sqlite3_column_type(statement, column);
    if (stored == SQLITE_NULL) {
        out.null();
        return true;
    }
    switch (type) {
    case ColumnType::Uuid:
    case ColumnType::Text:
    case ColumnType::Jsonb:
    case ColumnType::TextArray: {
        // Only ASCII is written from it straight, so that any other text goes through the
        // same conversion as before.
        if (stored != SQLITE_TEXT)
            return false;
        const QByteArrayView text = utf8Text(statement, column);
        if (type == ColumnType::Uuid || type == ColumnType::Text)
            return out.asciiString(text);
        return out.asciiRaw(text);
    }
    case ColumnType::Boolean:
    case ColumnType::Integer:
    case ColumnType::BigInt:
    case ColumnType::Timestamptz: {
        if (stored != SQLITE_INTEGER)
            return false;
        const qint64 value = sqlite3_column_int64(statement, column);
        if (type == ColumnType::Boolean)
            out.boolean(value != 0);
        else if (type == ColumnType::Timestamptz)
            writeTimestamp(out, value);
        else
            out.integer(value);
        return true;
    }
    case ColumnType::Double:
        if (stored != SQLITE_FLOAT)
            return false;
        out.number(sqlite3_column_double(statement, column));
        return true;
    }
    return false;
}

} // namespace

namespace ValueCodec {

std::expected<QVariant, ApiError> fromJson(const ColumnSchema &column, const QJsonValue &value)
{
    if (value.isNull() || value.isUndefined())
        return QVariant();
    if (const QString flaw = TextValue::flawIn(value); !flaw.isEmpty())
        return std::unexpected(ApiError::unsupportedText(flaw));
    switch (column.type) {
    case ColumnType::Text:
        return QVariant(jsonText(value));
    case ColumnType::Uuid:
        return uuidFromText(jsonText(value));
    case ColumnType::Boolean:
        if (value.isBool())
            return QVariant(value.toBool() ? 1 : 0);
        return booleanFromText(jsonText(value));
    case ColumnType::Integer:
    case ColumnType::BigInt:
        return integerFrom(column.type, jsonText(value),
                           value.isDouble() ? std::optional<double>(value.toDouble()) : std::nullopt);
    case ColumnType::Double:
        return doubleFrom(jsonText(value), value.isDouble() ? std::optional<double>(value.toDouble()) : std::nullopt);
    case ColumnType::Timestamptz:
        // Only text names a time; a number would be read differently by every client.
        return timestampFromText(value.isString() ? value.toString() : QStringLiteral("(%1)").arg(jsonText(value)));
    case ColumnType::Jsonb:
        return QVariant(QString::fromUtf8(compactJson(value)));
    case ColumnType::TextArray:
        return textArrayFromJson(value);
    }
    return QVariant();
}

std::expected<QVariant, ApiError> fromText(const ColumnSchema &column, const QString &text)
{
    switch (column.type) {
    case ColumnType::Text: return QVariant(text);
    case ColumnType::Uuid: return uuidFromText(text);
    case ColumnType::Boolean: return booleanFromText(text);
    case ColumnType::Integer:
    case ColumnType::BigInt: return integerFrom(column.type, text, std::nullopt);
    case ColumnType::Double: return doubleFrom(text, std::nullopt);
    case ColumnType::Timestamptz: return timestampFromText(text);
    case ColumnType::Jsonb:
    case ColumnType::TextArray: break;
    }
    return std::unexpected(ApiError::make(400, QStringLiteral("42883"),
                                          QStringLiteral("operator does not exist: %1 = unknown").arg(postgresTypeName(column.type))));
}

void write(JsonWriter &out, ColumnType type, const QVariant &stored)
{
    if (stored.isNull() || !stored.isValid()) {
        out.null();
        return;
    }
    switch (type) {
    case ColumnType::Uuid:
    case ColumnType::Text: out.string(stored.toString()); return;
    case ColumnType::Boolean: out.boolean(stored.toLongLong() != 0); return;
    case ColumnType::Integer:
    case ColumnType::BigInt: out.integer(stored.toLongLong()); return;
    case ColumnType::Double: out.number(stored.toDouble()); return;
    case ColumnType::Timestamptz: out.string(Timestamp::format(stored.toLongLong())); return;
    case ColumnType::Jsonb:
    case ColumnType::TextArray:
        // Stored as compact JSON text; SQLite keeps a bare number as a number.
        if (stored.typeId() == QMetaType::QString)
            out.raw(stored.toString().toUtf8());
        else if (stored.typeId() == QMetaType::Double)
            out.number(stored.toDouble());
        else
            out.integer(stored.toLongLong());
        return;
    }
}

void write(JsonWriter &out, ColumnType type, sqlite3_stmt *statement, int column)
{
    if (!writeDirect(out, type, statement, column))
        write(out, type, stored(statement, column));
}

QVariant stored(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, column)),
                                   sqlite3_column_bytes(statement, column)));
    default:
        // As UTF-8, which SQLite keeps: its UTF-16 form has U+FFFD for U+FFFE and U+FFFF.
        return QVariant(TextValue::fromUtf8(utf8Text(statement, column)));
    }
}

} // namespace ValueCodec
