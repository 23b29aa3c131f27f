#pragma once

#include <QString>

// Small text helpers shared by the onboarding and account rules. Counting characters for a
// limit is TextMetrics' (core).
namespace TextRules {

// Removes white space and line breaks (any Unicode white space) from both ends.
QString trimmedWhitespaceAndNewlines(const QString &text);
// Removes spaces and tabs only (Unicode space separators and U+0009) from both ends.
QString trimmedSpacesAndTabs(const QString &text);

} // namespace TextRules
