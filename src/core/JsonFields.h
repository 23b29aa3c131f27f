#pragma once

#include "DecodingError.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QStringList>
#include <QUuid>

#include <expected>
#include <functional>
#include <optional>

// Building blocks of the record decoders and encoders.
//
// A field reader looks at one JSON value and gives: nullopt for a missing key or a JSON null,
// the value for the accepted JSON type, or an error for any other type. Records combine them
// with a StrictReader (first failure fails the record) or by dropping failures (tolerant).
namespace JsonFields {

template<typename T>
using Field = std::expected<std::optional<T>, DecodingError>;

// JSON text whose top level is an object or an array; absent for anything else.
std::optional<QJsonValue> parse(const QByteArray &text);
QByteArray compact(const QJsonValue &value);

// True when the number has no fraction and fits a signed 64-bit integer.
bool isIntegral(const QJsonValue &number);
// The plain decimal text of a JSON number: shortest form that reads back to the same value,
// no exponent, no thousands separators ("16", "1.5", "0.35", "-2").
QString decimalText(const QJsonValue &number);

Field<QString> string(const QJsonValue &value);
Field<QString> measurement(const QJsonValue &value);
Field<double> number(const QJsonValue &value);
Field<qint64> integer(const QJsonValue &value);
Field<bool> boolean(const QJsonValue &value);
Field<QStringList> strings(const QJsonValue &value);
Field<QStringList> measurements(const QJsonValue &value);
Field<QList<double>> numbers(const QJsonValue &value);
Field<QUuid> uuid(const QJsonValue &value);        // UUID text, either letter case
Field<QDateTime> isoDate(const QJsonValue &value); // ISO-8601 text

// A nested record read by `decode` (a function giving std::expected<T, DecodingError>).
template<typename T, typename Decode>
Field<T> record(const QJsonValue &value, Decode decode)
{
    if (value.isUndefined() || value.isNull())
        return std::optional<T>();
    std::expected<T, DecodingError> read = decode(value);
    if (!read)
        return std::unexpected(read.error());
    return std::optional<T>(std::move(*read));
}

// An array whose every element reads with `decode`; one failing element fails the list.
template<typename T, typename Decode>
Field<QList<T>> list(const QJsonValue &value, Decode decode)
{
    if (value.isUndefined() || value.isNull())
        return std::optional<QList<T>>();
    if (!value.isArray())
        return std::unexpected(DecodingError::wrongType);
    const QJsonArray array = value.toArray();
    QList<T> items;
    items.reserve(array.size());
    for (const QJsonValue &element : array) {
        std::expected<T, DecodingError> read = decode(element);
        if (!read)
            return std::unexpected(read.error());
        items.append(std::move(*read));
    }
    return std::optional<QList<T>>(std::move(items));
}

// The main key, or the alternative key when the main one is missing or null.
template<typename T>
Field<T> withAlternative(const QJsonObject &object, const QString &mainKey,
                         const QString &alternativeKey, Field<T> (*read)(const QJsonValue &))
{
    Field<T> main = read(object.value(mainKey));
    if (main && !*main)
        return read(object.value(alternativeKey));
    return main;
}

// Reads fields in order and remembers the first failure.
class StrictReader
{
public:
    template<typename T>
    void optional(std::optional<T> &out, Field<T> read)
    {
        if (m_error)
            return;
        if (!read)
            m_error = read.error();
        else
            out = std::move(*read);
    }

    template<typename T>
    void required(T &out, Field<T> read)
    {
        if (m_error)
            return;
        if (!read)
            m_error = read.error();
        else if (!*read)
            m_error = DecodingError::missingValue;
        else
            out = std::move(**read);
    }

    template<typename T>
    void withDefault(T &out, Field<T> read, T fallback)
    {
        std::optional<T> value;
        optional(value, std::move(read));
        out = value.value_or(std::move(fallback));
    }

    std::optional<DecodingError> error() const { return m_error; }

private:
    std::optional<DecodingError> m_error;
};

// A tolerant field: a failure leaves it absent.
template<typename T>
std::optional<T> tolerant(Field<T> read)
{
    return read ? std::move(*read) : std::nullopt;
}

// Writes one JSON object, leaving absent fields out; remembers non-finite numbers.
class ObjectWriter
{
public:
    void put(const QString &key, const QJsonValue &value) { m_object.insert(key, value); }
    void put(const QString &key, const QString &value) { m_object.insert(key, value); }
    void put(const QString &key, bool value) { m_object.insert(key, value); }
    void put(const QString &key, qint64 value) { m_object.insert(key, value); }
    void put(const QString &key, double value);
    void put(const QString &key, const QStringList &value);
    void put(const QString &key, const QList<double> &value);
    void putUuid(const QString &key, const QUuid &value);
    void putIsoDate(const QString &key, const QDateTime &value);

    template<typename T>
    void put(const QString &key, const std::optional<T> &value)
    {
        if (value)
            put(key, *value);
    }
    void putUuid(const QString &key, const std::optional<QUuid> &value)
    {
        if (value)
            putUuid(key, *value);
    }
    void putIsoDate(const QString &key, const std::optional<QDateTime> &value)
    {
        if (value)
            putIsoDate(key, *value);
    }

    // A nested value from an encoder giving std::expected<QJsonValue-like, EncodingError>.
    template<typename Result>
    void putEncoded(const QString &key, const Result &encoded)
    {
        if (!encoded)
            m_error = encoded.error();
        else
            m_object.insert(key, *encoded);
    }

    void fail(EncodingError error) { m_error = error; }
    std::expected<QJsonObject, EncodingError> result() const;

private:
    QJsonObject m_object;
    std::optional<EncodingError> m_error;
};

} // namespace JsonFields
