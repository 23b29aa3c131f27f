#pragma once

#include <QString>

// Why a stored or received JSON record could not be read.
enum class DecodingError {
    notJson,       // the bytes are not JSON text
    notAnObject,   // a record was given another JSON value than an object
    missingValue,  // a required key is missing or null
    wrongType,     // a present value has another JSON type than the field takes
    invalidValue,  // right JSON type, unreadable content (a UUID or date text)
};

QString message(DecodingError error);

// Why a record could not be written as JSON: a floating-point field held NaN or infinity, or a
// document's bytes were not JSON text.
enum class EncodingError {
    nonFiniteNumber,
    invalidDocument,
};

QString message(EncodingError error);
