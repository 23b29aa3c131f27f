#include "JudgmentFormattedBody.h"

#include "TextTrim.h"

namespace {

// Splits at a line feed that is not the second half of a carriage return and line feed pair.
QStringList lineFeedPieces(const QString &text)
{
    QStringList pieces;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\n') || (i > 0 && text[i - 1] == QLatin1Char('\r')))
            continue;
        pieces.append(text.mid(start, i - start));
        start = i + 1;
    }
    pieces.append(text.mid(start));
    return pieces;
}

bool hasMarker(const QString &line)
{
    return line.startsWith(QStringLiteral("- ")) || line.startsWith(QStringLiteral("\u2022 "));
}

} // namespace

JudgmentFormattedBody JudgmentFormattedBody::from(const QString &text)
{
    QStringList lines;
    for (const QString &piece : lineFeedPieces(text)) {
        const QString line = TextTrim::spacesAndTabs(piece);
        if (!line.isEmpty())
            lines.append(line);
    }
    const bool isList = lines.size() >= 2 && std::all_of(lines.cbegin(), lines.cend(), hasMarker);
    if (!isList)
        return {false, {}, text};
    QStringList items;
    for (const QString &line : std::as_const(lines))
        items.append(line.mid(2));
    return {true, items, QString()};
}
