#pragma once

#include <QString>

// Text made comparable for a search: case, accents and other combining marks folded away, so
// that "CAFE" finds "café".
namespace SearchFold {

QString folded(const QString &text);
// Whether the folded `text` contains the folded `query`; an empty query is in every text.
bool contains(const QString &text, const QString &query);

} // namespace SearchFold
