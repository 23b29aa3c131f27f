#pragma once

#include "DecodingError.h"

#include <QByteArray>
#include <QJsonValue>

#include <expected>
#include <optional>

// The content of a "tokens_data" column. Reading takes an inline JSON object, a string holding
// JSON text, or a string holding base64 of JSON text, and keeps the payload as JSON bytes;
// anything else holds no data. Writing always puts the payload back inline.
struct JSONDocument
{
    // UTF-8 JSON text whose top level is an object or an array.
    std::optional<QByteArray> data;

    // Never fails for a value read from JSON: content it cannot use simply gives no data.
    static JSONDocument decode(const QJsonValue &json);
    // Null without data; fails when `data` is not JSON text (only for hand-built documents).
    std::expected<QJsonValue, EncodingError> encode() const;
};
