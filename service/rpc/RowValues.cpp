#include "RowValues.h"

#include "JsonWriter.h"

#include <QVariant>

namespace RowValues {

void optionalText(JsonWriter &out, QStringView key, const QVariant &value)
{
    out.key(key);
    if (value.isNull())
        out.null();
    else
        out.string(value.toString());
}

void optionalInteger(JsonWriter &out, QStringView key, const QVariant &value)
{
    out.key(key);
    if (value.isNull())
        out.null();
    else
        out.integer(value.toLongLong());
}

} // namespace RowValues
