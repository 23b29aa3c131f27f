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
    // A string of ASCII bytes, escaped where JSON asks; false, with nothing written, when the
    // text holds a byte past ASCII.
    bool asciiString(QByteArrayView text);
    void integer(qint64 value);
    void number(double value);
    void boolean(bool value);
    void null();
    // JSON text that is already valid (a stored document, a written row).
    void raw(QByteArrayView json);
    // The same for JSON text of ASCII bytes only; false, with nothing written, otherwise.
    bool asciiRaw(QByteArrayView json);

    // Bytes as they are, outside the writer's bookkeeping: no comma goes before them and none
    // is owed after. For callers that write the punctuation of a shape they repeat themselves
    // (a table's rows: "{\"id\":", ",\"name\":", "}"), with no object or array begun here.
    void append(QByteArrayView bytes);

    static bool isAscii(QByteArrayView bytes);

    void reserve(qsizetype size);
    qsizetype size() const { return m_size; }
    const QByteArray &bytes() const;
    QByteArray take();

    static QByteArray quoted(QStringView text);

private:
    void beforeValue();
    // `count` bytes more at the end, to be written at the pointer returned; valid until the
    // next write.
    char *room(qsizetype count)
    {
        if (m_out.size() - m_size < count)
            grow(count);
        char *at = m_data + m_size;
        m_size += count;
        return at;
    }
    void grow(qsizetype count);
    void put(const char *bytes, qsizetype count);
    void put(QByteArrayView bytes) { put(bytes.data(), bytes.size()); }
    void put(char c) { *room(1) = c; }
    void putEscaped(QByteArrayView utf8);

    // The text is the first m_size bytes of m_out; the bytes after them are room for more
    // (m_out is sized to its capacity and cut to the text when handed out), written through
    // m_data, m_out's own unshared bytes.
    mutable QByteArray m_out;
    qsizetype m_size = 0;
    char *m_data = nullptr;
    std::vector<bool> m_needComma; // per open container
    bool m_afterKey = false;
};
