#pragma once

#include <QByteArray>
#include <QStringView>

#include <vector>

// Writes compact JSON text straight into bytes, keys in the order given. Table rows are
// written with it so that stored JSON columns go out as they are, without a parse.
class JsonWriter
{
public:
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(QStringView name);
    // A key already written as a JSON string (from quoted()), for keys repeated on every row.
    void quotedKey(QByteArrayView quotedName);
    void string(QStringView text);
    // A string given as UTF-8 bytes.
    void utf8String(QByteArrayView text);
    void integer(qint64 value);
    void number(double value);
    void boolean(bool value);
    void null();
    // JSON text that is already valid (a stored document, a written row).
    void raw(QByteArrayView json);

    void reserve(qsizetype size) { m_out.reserve(size); }
    const QByteArray &bytes() const { return m_out; }
    QByteArray take() { return std::exchange(m_out, {}); }

    static QByteArray quoted(QStringView text);

private:
    void beforeValue();

    QByteArray m_out;
    std::vector<bool> m_needComma; // per open container
    bool m_afterKey = false;
};
