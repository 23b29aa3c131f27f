#include "JsonArrayText.h"

namespace {

// Deeper nesting is left to the whole text's parse, whose own limit then answers.
constexpr int deepest = 512;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

qsizetype skipSpace(QByteArrayView text, qsizetype at)
{
    while (at < text.size() && isSpace(text[at]))
        ++at;
    return at;
}

// The index just past the object or array that opens at `from`; -1 when it is not closed or
// nests deeper than `deepest`. Brackets inside strings do not count.
qsizetype endOfContainer(QByteArrayView text, qsizetype from)
{
    const char *const data = text.data();
    const qsizetype size = text.size();
    int depth = 0;
    for (qsizetype i = from; i < size; ++i) {
        switch (data[i]) {
        case '"':
            for (++i; i < size && data[i] != '"'; ++i) {
                if (data[i] == '\\')
                    ++i;
            }
            break;
        case '{':
        case '[':
            if (++depth > deepest)
                return -1;
            break;
        case '}':
        case ']':
            if (--depth == 0)
                return i + 1;
            break;
        default:
            break;
        }
    }
    return -1;
}

bool opensContainer(QByteArrayView text, qsizetype at)
{
    return at < text.size() && (text[at] == '{' || text[at] == '[');
}

} // namespace

namespace JsonArrayText {

std::optional<QList<QByteArrayView>> elements(QByteArrayView text)
{
    qsizetype at = skipSpace(text, 0);
    if (at == text.size() || text[at] != '[')
        return std::nullopt;
    at = skipSpace(text, at + 1);
    QList<QByteArrayView> found;
    if (at < text.size() && text[at] == ']')
        return skipSpace(text, at + 1) == text.size() ? std::optional(found) : std::nullopt;
    for (;;) {
        if (!opensContainer(text, at))
            return std::nullopt;
        const qsizetype end = endOfContainer(text, at);
        if (end < 0)
            return std::nullopt;
        found.append(text.sliced(at, end - at));
        at = skipSpace(text, end);
        if (at == text.size())
            return std::nullopt;
        if (text[at] == ']')
            return skipSpace(text, at + 1) == text.size() ? std::optional(found) : std::nullopt;
        if (text[at] != ',')
            return std::nullopt;
        at = skipSpace(text, at + 1);
    }
}

} // namespace JsonArrayText
