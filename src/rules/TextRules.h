#pragma once

#include <QString>

// Small text helpers shared by the onboarding and account rules. Counting characters for a
// limit is TextMetrics' (core); trimming spaces and tabs only is TextTrim's (core).
namespace TextRules {

// Removes white space and line breaks (any Unicode white space) from both ends.
QString trimmedWhitespaceAndNewlines(const QString &text);

} // namespace TextRules
