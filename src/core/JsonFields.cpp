#include "JsonFields.h"

#include "DateCoding.h"
#include "UuidText.h"

#include <QJsonDocument>
#include <QMetaType>
#include <QVariant>

#include <charconv>
#include <cmath>

namespace JsonFields {

namespace {

bool isMissing(const QJsonValue &value)
{
    return value.isUndefined() || value.isNull();
}

// The JSON parser keeps integral numbers as 64-bit integers (beyond 2^53 exactly); every
// other number is a double.
std::optional<qint64> storedInteger(const QJsonValue &number)
{
    const QVariant variant = number.toVariant();
    if (variant.typeId() == QMetaType::LongLong)
        return variant.toLongLong();
    return std::nullopt;
}

template<typename T, typename Read>
Field<QList<T>> arrayOf(const QJsonValue &value, Read read)
{
    return list<T>(value, [&](const QJsonValue &element) -> std::expected<T, DecodingError> {
        Field<T> item = read(element);
        if (!item)
            return std::unexpected(item.error());
        if (!*item) // a null element
            return std::unexpected(DecodingError::wrongType);
        return std::move(**item);
    });
}

} // namespace

std::optional<QJsonValue> parse(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    if (document.isObject())
        return QJsonValue(document.object());
    if (document.isArray())
        return QJsonValue(document.array());
    return std::nullopt;
}

QByteArray compact(const QJsonValue &value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    // Scalars: write inside an array and cut the brackets off.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

bool isIntegral(const QJsonValue &number)
{
    if (!number.isDouble())
        return false;
    if (storedInteger(number))
        return true;
    const double d = number.toDouble();
    return std::isfinite(d) && std::trunc(d) == d && d >= -9223372036854775808.0
           && d < 9223372036854775808.0;
}

QString decimalText(const QJsonValue &number)
{
    if (const std::optional<qint64> whole = storedInteger(number))
        return QString::number(*whole);
    double d = number.toDouble();
    if (d == 0)
        d = 0; // no "-0"
    char buffer[400]; // the longest fixed form of a finite double is about 330 characters
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::fixed);
    if (written.ec != std::errc())
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    return QString::fromLatin1(buffer, written.ptr - buffer);
}

Field<QString> string(const QJsonValue &value)
{
    if (isMissing(value))
        return std::optional<QString>();
    if (!value.isString())
        return std::unexpected(DecodingError::wrongType);
    return value.toString();
}

Field<QString> measurement(const QJsonValue &value)
{
    if (isMissing(value))
        return std::optional<QString>();
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return decimalText(value);
    return std::unexpected(DecodingError::wrongType);
}

Field<double> number(const QJsonValue &value)
{
    if (isMissing(value))
        return std::optional<double>();
    if (!value.isDouble())
        return std::unexpected(DecodingError::wrongType);
    return value.toDouble();
}

Field<qint64> integer(const QJsonValue &value)
{
    if (isMissing(value))
        return std::optional<qint64>();
    if (!isIntegral(value))
        return std::unexpected(DecodingError::wrongType);
    if (const std::optional<qint64> whole = storedInteger(value))
        return *whole;
    return qint64(value.toDouble());
}

Field<bool> boolean(const QJsonValue &value)
{
    if (isMissing(value))
        return std::optional<bool>();
    if (!value.isBool())
        return std::unexpected(DecodingError::wrongType);
    return value.toBool();
}

Field<QStringList> strings(const QJsonValue &value)
{
    return arrayOf<QString>(value, &string);
}

Field<QStringList> measurements(const QJsonValue &value)
{
    return arrayOf<QString>(value, &measurement);
}

Field<QList<double>> numbers(const QJsonValue &value)
{
    return arrayOf<double>(value, &number);
}

Field<QUuid> uuid(const QJsonValue &value)
{
    if (isMissing(value))
        return std::optional<QUuid>();
    if (!value.isString())
        return std::unexpected(DecodingError::wrongType);
    const std::optional<QUuid> id = UuidText::parse(value.toString());
    if (!id)
        return std::unexpected(DecodingError::invalidValue);
    return *id;
}

Field<QDateTime> isoDate(const QJsonValue &value)
{
    if (isMissing(value))
        return std::optional<QDateTime>();
    if (!value.isString())
        return std::unexpected(DecodingError::wrongType);
    const std::optional<QDateTime> date = DateCoding::fromIso8601(value.toString());
    if (!date)
        return std::unexpected(DecodingError::invalidValue);
    return *date;
}

void ObjectWriter::put(const QString &key, double value)
{
    if (!std::isfinite(value))
        m_error = EncodingError::nonFiniteNumber;
    m_object.insert(key, value);
}

void ObjectWriter::put(const QString &key, const QStringList &value)
{
    m_object.insert(key, QJsonArray::fromStringList(value));
}

void ObjectWriter::put(const QString &key, const QList<double> &value)
{
    QJsonArray array;
    for (const double d : value) {
        if (!std::isfinite(d))
            m_error = EncodingError::nonFiniteNumber;
        array.append(d);
    }
    m_object.insert(key, array);
}

void ObjectWriter::putUuid(const QString &key, const QUuid &value)
{
    m_object.insert(key, UuidText::upper(value));
}

void ObjectWriter::putIsoDate(const QString &key, const QDateTime &value)
{
    m_object.insert(key, DateCoding::toIso8601(value));
}

std::expected<QJsonObject, EncodingError> ObjectWriter::result() const
{
    if (m_error)
        return std::unexpected(*m_error);
    return m_object;
}

} // namespace JsonFields
