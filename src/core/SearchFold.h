#pragma once

#include <QString>

// The one way the searches of the application compare texts: case, accents and other combining
// marks folded away ("Café Menu" is found by "cafe").
class SearchFold
{
public:
    static QString folded(const QString &text);
    // True when `text` holds `foldedQuery` (already folded) once folded itself.
    static bool contains(const QString &text, const QString &foldedQuery);
};
