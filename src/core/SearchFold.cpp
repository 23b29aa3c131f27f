#include "SearchFold.h"

QString SearchFold::folded(const QString &text)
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

bool SearchFold::contains(const QString &text, const QString &foldedQuery)
{
    return folded(text).contains(foldedQuery);
}
