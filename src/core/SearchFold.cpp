#include "SearchFold.h"

namespace SearchFold {

QString folded(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (!c.isMark())
            out.append(c);
    }
    return out.toCaseFolded();
}

bool contains(const QString &text, const QString &query)
{
    return folded(text).contains(folded(query));
}

} // namespace SearchFold
