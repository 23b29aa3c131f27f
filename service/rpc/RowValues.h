#pragma once

#include <QStringView>

class JsonWriter;
class QVariant;

// A column that may be NULL, written under `key` as JSON null or its value.
namespace RowValues {

void optionalText(JsonWriter &out, QStringView key, const QVariant &value);
void optionalInteger(JsonWriter &out, QStringView key, const QVariant &value);

} // namespace RowValues
