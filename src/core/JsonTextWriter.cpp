#include "JsonTextWriter.h"

#include "JsonFields.h"

#include <QLocale>

#include <cmath>

namespace {

// Text QJsonDocument writes as it is between its quotes: printable ASCII but the quote and
// the backslash.
bool isPlain(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u >= 0x80 || u == u'"' || u == u'\\')
            return false;
    }
    return true;
}

} // namespace

void JsonTextWriter::separate()
{
    if (m_needsComma)
        m_text += ',';
    m_needsComma = true;
}

void JsonTextWriter::open(char bracket)
{
    separate();
    m_text += bracket;
    m_needsComma = false;
}

void JsonTextWriter::close(char bracket)
{
    m_text += bracket;
    m_needsComma = true;
}

void JsonTextWriter::beginObject()
{
    open('{');
}

void JsonTextWriter::endObject()
{
    close('}');
}

void JsonTextWriter::beginArray()
{
    open('[');
}

void JsonTextWriter::endArray()
{
    close(']');
}

void JsonTextWriter::key(QLatin1StringView name)
{
    separate();
    m_text += '"';
    m_text.append(name.data(), name.size());
    m_text += "\":";
    m_needsComma = false;
}

void JsonTextWriter::string(const QString &text)
{
    if (!isPlain(text)) {
        value(QJsonValue(text));
        return;
    }
    separate();
    const qsizetype start = m_text.size();
    m_text.resize(start + text.size() + 2);
    char *out = m_text.data() + start;
    *out++ = '"';
    for (const QChar c : text)
        *out++ = char(c.unicode());
    *out = '"';
}

void JsonTextWriter::number(double value)
{
    // QJsonValue keeps an integral double as an integer, which is written without an exponent.
    if (std::trunc(value) == value) {
        this->value(QJsonValue(value));
        return;
    }
    separate();
    m_text += QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

void JsonTextWriter::integer(qint64 value)
{
    separate();
    m_text += QByteArray::number(value);
}

void JsonTextWriter::boolean(bool value)
{
    separate();
    m_text += value ? "true" : "false";
}

void JsonTextWriter::strings(const QStringList &texts)
{
    beginArray();
    for (const QString &text : texts)
        string(text);
    endArray();
}

void JsonTextWriter::value(const QJsonValue &json)
{
    separate();
    m_text += JsonFields::compact(json);
}

QByteArray JsonTextWriter::take()
{
    if (m_text.capacity() - m_text.size() > m_text.size() / 4)
        m_text.squeeze();
    return std::move(m_text);
}
