#pragma once

#include <QJsonObject>
#include <QString>

// Checks a tool's arguments against its JSON input schema: the part of JSON Schema the tools
// use (an object of "string", "integer" and "boolean" properties with "required", "enum",
// "minLength"/"maxLength", "minimum"/"maximum", and no properties beyond those declared).
// Answers an empty text when the arguments fit, otherwise what is wrong, for the caller.
namespace McpInputSchema {

QString check(const QJsonObject &schema, const QJsonObject &arguments);

} // namespace McpInputSchema
