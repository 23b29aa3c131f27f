#include "JsonWriter.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

bool needsEscape(char c)
{
    return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
}

void appendEscaped(QByteArray &out, QByteArrayView utf8)
{
    out.append('"');
    const char *begin = utf8.data();
    const char *end = begin + utf8.size();
    while (begin != end) {
        // Runs without anything to escape go out in one piece.
        const char *run = std::find_if(begin, end, needsEscape);
        out.append(begin, run - begin);
        if (run == end)
            break;
        const char c = *run;
        switch (c) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        case '\b': out.append("\\b"); break;
        case '\f': out.append("\\f"); break;
        default: {
            static const char hex[] = "0123456789abcdef";
            const auto u = static_cast<unsigned char>(c);
            out.append("\\u00");
            out.append(hex[u >> 4]);
            out.append(hex[u & 0xf]);
        }
        }
        begin = run + 1;
    }
    out.append('"');
}

} // namespace

void JsonWriter::beforeValue()
{
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (!m_needComma.empty()) {
        if (m_needComma.back())
            m_out.append(',');
        m_needComma.back() = true;
    }
}

void JsonWriter::beginObject()
{
    beforeValue();
    m_out.append('{');
    m_needComma.push_back(false);
}

void JsonWriter::endObject()
{
    m_out.append('}');
    m_needComma.pop_back();
}

void JsonWriter::beginArray()
{
    beforeValue();
    m_out.append('[');
    m_needComma.push_back(false);
}

void JsonWriter::endArray()
{
    m_out.append(']');
    m_needComma.pop_back();
}

void JsonWriter::key(QStringView name)
{
    beforeValue();
    appendEscaped(m_out, name.toUtf8());
    m_out.append(':');
    m_afterKey = true;
}

void JsonWriter::quotedKey(QByteArrayView quotedName)
{
    beforeValue();
    m_out.append(quotedName);
    m_out.append(':');
    m_afterKey = true;
}

void JsonWriter::string(QStringView text)
{
    beforeValue();
    appendEscaped(m_out, text.toUtf8());
}

void JsonWriter::utf8String(QByteArrayView text)
{
    beforeValue();
    appendEscaped(m_out, text);
}

void JsonWriter::integer(qint64 value)
{
    beforeValue();
    m_out.append(QByteArray::number(value));
}

void JsonWriter::number(double value)
{
    beforeValue();
    if (!std::isfinite(value)) {
        m_out.append("null");
        return;
    }
    m_out.append(QString::number(value, 'g', QLocale::FloatingPointShortest).toLatin1());
}

void JsonWriter::boolean(bool value)
{
    beforeValue();
    m_out.append(value ? "true" : "false");
}

void JsonWriter::null()
{
    beforeValue();
    m_out.append("null");
}

void JsonWriter::raw(QByteArrayView json)
{
    beforeValue();
    m_out.append(json);
}

QByteArray JsonWriter::quoted(QStringView text)
{
    QByteArray out;
    appendEscaped(out, text.toUtf8());
    return out;
}
