#include "PostgrestEncoding.h"

#include <QUrl>

namespace PostgrestEncoding {

QString encodeComponent(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral("*")));
}

QString compactSelect(const QString &columns)
{
    QString result;
    result.reserve(columns.size());
    bool quoted = false;
    for (const QChar c : columns) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (!quoted && c.isSpace())
            continue;
        result.append(c);
    }
    return result;
}

QString quoteListItem(const QString &item)
{
    const bool needsQuotes = std::any_of(item.begin(), item.end(), [](QChar c) {
        return c == QLatin1Char(',') || c == QLatin1Char('(') || c == QLatin1Char(')')
            || c == QLatin1Char('"') || c == QLatin1Char('\\') || c.isSpace();
    });
    if (!needsQuotes)
        return item;
    QString escaped = item;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString list(const QStringList &items)
{
    QStringList quoted;
    quoted.reserve(items.size());
    for (const QString &item : items)
        quoted.append(quoteListItem(item));
    return QLatin1Char('(') + quoted.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString encodePathSegment(const QString &segment)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(segment));
}

} // namespace PostgrestEncoding
