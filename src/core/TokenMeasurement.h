#pragma once

#include "DecodingError.h"

#include <QJsonValue>
#include <QString>

#include <expected>

// A measurement as producers send it: a JSON string taken unchanged, or a JSON number turned
// into its plain decimal text (16 → "16", 1.5 → "1.5"). Booleans, arrays, objects and null
// fail. Records store and write the text; a measurement is never encoded on its own.
struct TokenMeasurement
{
    QString text;

    static std::expected<TokenMeasurement, DecodingError> decode(const QJsonValue &value);
};
