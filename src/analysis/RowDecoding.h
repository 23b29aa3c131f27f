#pragma once

#include "JsonFields.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <expected>

// Shared steps of the analysis engine's row decoders.
namespace RowDecoding {

// The record, or the first failure the reader met.
template<typename T>
std::expected<T, DecodingError> finish(const JsonFields::StrictReader &reader, T record)
{
    if (const std::optional<DecodingError> error = reader.error())
        return std::unexpected(*error);
    return record;
}

// The record a JSON object holds: `read(object, record, reader)` hands each field to the
// reader; anything other than an object is `notAnObject`, else the first failure the reader met.
template<typename T, typename Read>
std::expected<T, DecodingError> object(const QJsonValue &json, Read read)
{
    if (!json.isObject())
        return std::unexpected(DecodingError::notAnObject);
    T record;
    JsonFields::StrictReader reader;
    read(json.toObject(), record, reader);
    return finish(reader, std::move(record));
}

// A JSON object from axis key to number; any value that is not a number fails it.
JsonFields::Field<QHash<QString, double>> numberTable(const QJsonValue &value);

} // namespace RowDecoding
