#pragma once

#include <QString>

// Small text helpers shared by the onboarding and account rules.
namespace TextRules {

// Removes white space and line breaks (any Unicode white space) from both ends.
QString trimmedWhitespaceAndNewlines(const QString &text);
// Removes spaces and tabs only (Unicode space separators and U+0009) from both ends.
QString trimmedSpacesAndTabs(const QString &text);
// User-perceived characters (grapheme clusters).
int graphemeCount(const QString &text);

} // namespace TextRules
