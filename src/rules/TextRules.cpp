#include "TextRules.h"

namespace TextRules {

QString trimmedWhitespaceAndNewlines(const QString &text)
{
    // QString::trimmed() covers every Unicode white space character, line breaks included.
    return text.trimmed();
}

} // namespace TextRules
