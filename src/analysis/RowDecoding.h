#pragma once

#include "JsonFields.h"

#include <QHash>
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

// A JSON object from axis key to number; any value that is not a number fails it.
JsonFields::Field<QHash<QString, double>> numberTable(const QJsonValue &value);

} // namespace RowDecoding
