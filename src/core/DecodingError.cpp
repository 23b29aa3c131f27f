#include "DecodingError.h"

QString message(DecodingError error)
{
    switch (error) {
    case DecodingError::notJson:
        return QStringLiteral("The data is not valid JSON.");
    case DecodingError::notAnObject:
        return QStringLiteral("Expected a JSON object.");
    case DecodingError::missingValue:
        return QStringLiteral("A required value is missing.");
    case DecodingError::wrongType:
        return QStringLiteral("A value has the wrong type.");
    case DecodingError::invalidValue:
        return QStringLiteral("A value could not be read.");
    }
    return {};
}

QString message(EncodingError error)
{
    switch (error) {
    case EncodingError::nonFiniteNumber:
        return QStringLiteral("A number is not finite.");
    case EncodingError::invalidDocument:
        return QStringLiteral("The document does not hold JSON text.");
    }
    return {};
}
