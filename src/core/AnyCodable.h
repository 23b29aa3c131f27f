#pragma once

#include "DecodingError.h"

#include <QJsonValue>
#include <QString>

#include <expected>
#include <map>
#include <variant>
#include <vector>

// Any JSON value, kept with its kind: text, integer, fraction, Boolean, list, map or null.
// An integral number within the signed 64-bit range reads as an integer, any other number as
// a 64-bit float, so 3 and 3.5 come back out as written.
struct AnyCodable
{
    struct Null
    {
        friend bool operator==(Null, Null) { return true; }
    };
    using List = std::vector<AnyCodable>;
    using Map = std::map<QString, AnyCodable>;
    using Value = std::variant<Null, QString, qint64, double, bool, List, Map>;

    Value value;

    // Never fails; a JSON null (or undefined) gives the null marker.
    static AnyCodable decode(const QJsonValue &json);
    // Fails only for a non-finite float somewhere in the value.
    std::expected<QJsonValue, EncodingError> encode() const;

    bool isNull() const { return std::holds_alternative<Null>(value); }

    friend bool operator==(const AnyCodable &, const AnyCodable &) = default;
};
