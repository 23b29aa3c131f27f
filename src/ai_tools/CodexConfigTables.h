#pragma once

#include <QStringList>
#include <QStringView>

// Reads just enough TOML to tell whether a configuration already defines a table, in any of
// the forms TOML allows: a header ([a.b], [[a.b]], keys bare, "quoted" or 'literal', blanks
// around the dots and inside the brackets, a comment after it), dotted keys (a.b.c = 1, or
// b.c = 1 under [a]) or an inline table (a = { b = { … } }). Strings, multi-line strings and
// arrays are skipped whole, so a header-like line inside one does not count.
//
// Only a definition that would clash with appending the header of `path` counts: the header
// of a sub-table ([a.b.c]) and the keys under it leave [a.b] free to be defined.
namespace CodexConfigTables {

bool definesTable(QStringView tomlText, const QStringList &path);

} // namespace CodexConfigTables
