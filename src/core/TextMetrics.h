#pragma once

#include <QString>

// Counting and cutting text by user-perceived characters (grapheme clusters), the one rule for
// every text limit: "é" written as "e" and a combining accent is one character, and so is a
// family emoji made of several code points joined together.
namespace TextMetrics {

int graphemeCount(const QString &text);
// The first `limit` user-perceived characters of `text` (all of it when it has no more).
// Never splits a character: no half surrogate pair, no accent cut from its letter.
QString leftGraphemes(const QString &text, int limit);

} // namespace TextMetrics
