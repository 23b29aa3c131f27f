#include "JsonWriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// What a byte needs in a JSON string: nothing, an escape, or (past ASCII) a look at the text
// around it.
enum ByteClass : unsigned char { plain, escaped, wide };

constexpr std::array<unsigned char, 256> byteClasses = [] {
    std::array<unsigned char, 256> classes{};
    for (int c = 0; c < 256; ++c)
        classes[std::size_t(c)] = c < 0x20 || c == '"' || c == '\\' ? escaped : c >= 0x80 ? wide : plain;
    return classes;
}();

ByteClass classOf(char c)
{
    return ByteClass(byteClasses[static_cast<unsigned char>(c)]);
}

} // namespace

void JsonWriter::grow(qsizetype count)
{
    m_out.resize(m_size); // the text alone, if it was handed out and is shared now
    if (m_out.capacity() - m_size < count)
        m_out.reserve(std::max(m_size + count, 2 * m_out.capacity()));
    m_out.resize(m_out.capacity());
    m_data = m_out.data();
}

void JsonWriter::put(const char *bytes, qsizetype count)
{
    std::memcpy(room(count), bytes, std::size_t(count));
}

void JsonWriter::putEscaped(QByteArrayView utf8)
{
    put('"');
    const char *begin = utf8.data();
    const char *end = begin + utf8.size();
    while (begin != end) {
        // Runs without anything to escape go out in one piece.
        const char *run = std::find_if(begin, end, [](char c) { return classOf(c) == escaped; });
        put(begin, run - begin);
        if (run == end)
            break;
        const char c = *run;
        switch (c) {
        case '"': put("\\\"", 2); break;
        case '\\': put("\\\\", 2); break;
        case '\n': put("\\n", 2); break;
        case '\r': put("\\r", 2); break;
        case '\t': put("\\t", 2); break;
        case '\b': put("\\b", 2); break;
        case '\f': put("\\f", 2); break;
        default: {
            static const char hex[] = "0123456789abcdef";
            const auto u = static_cast<unsigned char>(c);
            const char escape[] = {'\\', 'u', '0', '0', hex[u >> 4], hex[u & 0xf]};
            put(escape, 6);
        }
        }
        begin = run + 1;
    }
    put('"');
}

void JsonWriter::reserve(qsizetype size)
{
    if (size > m_out.capacity())
        grow(size - m_size);
}

const QByteArray &JsonWriter::bytes() const
{
    m_out.resize(m_size);
    return m_out;
}

QByteArray JsonWriter::take()
{
    m_out.resize(m_size);
    m_size = 0;
    m_data = nullptr;
    return std::exchange(m_out, {});
}

void JsonWriter::beforeValue()
{
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (!m_needComma.empty()) {
        if (m_needComma.back())
            put(',');
        m_needComma.back() = true;
    }
}

void JsonWriter::beginObject()
{
    beforeValue();
    put('{');
    m_needComma.push_back(false);
}

void JsonWriter::endObject()
{
    put('}');
    m_needComma.pop_back();
}

void JsonWriter::beginArray()
{
    beforeValue();
    put('[');
    m_needComma.push_back(false);
}

void JsonWriter::endArray()
{
    put(']');
    m_needComma.pop_back();
}

void JsonWriter::key(QStringView name)
{
    beforeValue();
    putEscaped(name.toUtf8());
    put(':');
    m_afterKey = true;
}

void JsonWriter::quotedKey(QByteArrayView quotedName)
{
    beforeValue();
    put(quotedName);
    put(':');
    m_afterKey = true;
}

void JsonWriter::string(QStringView text)
{
    beforeValue();
    putEscaped(text.toUtf8());
}

void JsonWriter::utf8String(QByteArrayView text)
{
    beforeValue();
    putEscaped(text);
}

bool JsonWriter::asciiString(QByteArrayView text)
{
    // Most texts hold nothing to escape: they are looked at once and copied once.
    const char *begin = text.data();
    const char *end = begin + text.size();
    const char *special = std::find_if(begin, end, [](char c) { return classOf(c) != plain; });
    if (special != end) {
        if (std::any_of(special, end, [](char c) { return classOf(c) == wide; }))
            return false;
        beforeValue();
        putEscaped(text);
        return true;
    }
    beforeValue();
    char *out = room(text.size() + 2);
    *out = '"';
    std::memcpy(out + 1, begin, std::size_t(text.size()));
    out[text.size() + 1] = '"';
    return true;
}

void JsonWriter::append(QByteArrayView bytes)
{
    put(bytes);
}

bool JsonWriter::asciiRaw(QByteArrayView json)
{
    if (!isAscii(json))
        return false;
    raw(json);
    return true;
}

bool JsonWriter::isAscii(QByteArrayView bytes)
{
    // Eight bytes at a time: any byte past ASCII sets its top bit.
    constexpr quint64 topBits = 0x8080808080808080ULL;
    const char *at = bytes.data();
    const char *end = at + bytes.size();
    for (; end - at >= 8; at += 8) {
        quint64 word;
        std::memcpy(&word, at, sizeof word);
        if (word & topBits)
            return false;
    }
    return std::all_of(at, end, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

void JsonWriter::integer(qint64 value)
{
    beforeValue();
    char digits[24];
    const std::to_chars_result written = std::to_chars(std::begin(digits), std::end(digits), value);
    put(digits, written.ptr - digits);
}

void JsonWriter::number(double value)
{
    beforeValue();
    if (!std::isfinite(value)) {
        put("null", 4);
        return;
    }
    if (value == 0) { // negative zero too
        put('0');
        return;
    }
    // The fewest digits that read back as the same double, written plainly or with an exponent
    // of at least two digits, whichever is shorter and plainly when both are as long: "0.82",
    // "100", "1e+05", "0.001", "1e-04", "1.5e+16", "12345678901234567000" (the forms of
    // QString::number(value, 'g', QLocale::FloatingPointShortest), without a string per value).
    char scientific[32];
    const char *const end = std::to_chars(std::begin(scientific), std::end(scientific), value,
                                          std::chars_format::scientific).ptr;
    const char *const unsignedStart = scientific + (scientific[0] == '-');
    const char *const e = std::find(unsignedStart, end, 'e');
    char digits[24];
    int digitCount = 0;
    for (const char *at = unsignedStart; at != e; ++at) {
        if (*at != '.')
            digits[digitCount++] = *at;
    }
    int exponent = 0;
    std::from_chars(e + 1 + (e[1] == '+'), end, exponent);
    const int wholeDigits = exponent + 1;
    const qsizetype plainSize = exponent >= 0 ? (digitCount > wholeDigits ? digitCount + 1 : wholeDigits)
                                              : 1 + digitCount - exponent; // "0." and the zeros before the digits
    if (plainSize > end - unsignedStart) {
        put(scientific, end - scientific);
        return;
    }
    if (unsignedStart != scientific)
        put('-');
    if (exponent < 0) {
        char *out = room(1 - exponent);
        std::memset(out, '0', std::size_t(1 - exponent));
        out[1] = '.';
        put(digits, digitCount);
    } else if (digitCount <= wholeDigits) {
        put(digits, digitCount);
        std::memset(room(wholeDigits - digitCount), '0', std::size_t(wholeDigits - digitCount));
    } else {
        put(digits, wholeDigits);
        put('.');
        put(digits + wholeDigits, digitCount - wholeDigits);
    }
}

void JsonWriter::boolean(bool value)
{
    beforeValue();
    put(value ? QByteArrayView("true") : QByteArrayView("false"));
}

void JsonWriter::null()
{
    beforeValue();
    put("null", 4);
}

void JsonWriter::raw(QByteArrayView json)
{
    beforeValue();
    put(json);
}

QByteArray JsonWriter::quoted(QStringView text)
{
    JsonWriter out;
    out.putEscaped(text.toUtf8());
    return out.take();
}
