#pragma once

#include <QString>
#include <QStringList>

// The text forms of PostgREST query values.
namespace PostgrestEncoding {

// A query key or value as it goes on the wire: every byte outside the unreserved characters
// (letters, digits, "-._~") and "*" percent-encoded, so no value can add a query item.
QString encodeComponent(const QString &text);

// A select list without white space outside double quotes: "id, name" → "id,name".
QString compactSelect(const QString &columns);

// An item of an "in.(…)" or "or=(…)" list: wrapped in double quotes with '"' and '\'
// backslash-escaped when it holds ',', '(', ')', '"', '\' or white space.
QString quoteListItem(const QString &item);

// "(a,b,"c,d")"
QString list(const QStringList &items);

// Encodes one segment of a storage object path (everything but unreserved characters).
QString encodePathSegment(const QString &segment);

} // namespace PostgrestEncoding
