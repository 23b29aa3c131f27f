#include "ReferenceAvatarInitials.h"

#include "ReferencePerson.h"
#include "TextMetrics.h"

ReferenceAvatarInitials::ReferenceAvatarInitials(QObject *parent)
    : QObject(parent)
{
}

QString ReferenceAvatarInitials::of(const QString &label)
{
    const QStringList words = label.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QStringLiteral("?");
    QString letters;
    for (const QString &word : words.first(std::min<qsizetype>(2, words.size())))
        letters += TextMetrics::leftGraphemes(word, 1);
    return letters.toUpper();
}

QString ReferenceAvatarInitials::of(const ReferencePerson &person)
{
    return of(person.displayLabel());
}
