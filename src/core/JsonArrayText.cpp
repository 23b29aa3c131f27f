#include "JsonArrayText.h"

#include <cstring>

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

// The index of the quote that closes the string opening at `from`; -1 when there is none. A
// quote closes it unless an odd run of backslashes stands before it. Most of a page's bytes are
// inside strings, so the quotes are looked for with memchr rather than byte by byte.
qsizetype endOfString(const char *data, qsizetype size, qsizetype from)
{
    for (qsizetype at = from + 1;;) {
        const auto *quote = static_cast<const char *>(std::memchr(data + at, '"', std::size_t(size - at)));
        if (!quote)
            return -1;
        const qsizetype end = quote - data;
        qsizetype slashes = 0;
        while (data[end - 1 - slashes] == '\\')
            ++slashes;
        if (slashes % 2 == 0)
            return end;
        at = end + 1;
    }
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
            i = endOfString(data, size, i);
            if (i < 0)
                return -1;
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
