#pragma once

#include <QString>

// Trimming typed text. Names, tags, notes and single lines lose the spaces and tabs at their
// ends but keep their line breaks; for "any white space, line breaks too" use QString::trimmed().
namespace TextTrim {

// True for U+0009 and every Unicode space separator (U+0020, U+00A0, U+3000…); false for
// line breaks.
bool isSpaceOrTab(QChar c);
// `text` without the spaces and tabs at either end; line breaks there are kept.
QString spacesAndTabs(const QString &text);

} // namespace TextTrim
