#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>

// Writes compact JSON text straight into bytes: the same bytes QJsonDocument::toJson(Compact)
// writes for the same values, without building a QJsonObject first. Members go out in the
// order they are written, so a caller writes an object's keys in the order QJsonObject keeps
// them (sorted by their bytes). Values the fast paths do not cover (text with characters that
// need escaping or are not ASCII, integral doubles) are written by QJsonDocument itself.
class JsonTextWriter
{
public:
    // Room for `capacity` bytes is made at once, so that a short document is not grown
    // piece by piece.
    explicit JsonTextWriter(qsizetype capacity = 1024) { m_text.reserve(capacity); }

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // A member's key; the next value written is its value.
    void key(QLatin1StringView name);

    void string(const QString &text);
    void number(double value); // finite values only; the caller refuses others
    void integer(qint64 value);
    void boolean(bool value);
    void strings(const QStringList &texts);
    // Any value, written by QJsonDocument.
    void value(const QJsonValue &json);

    // The text, with room left over given back when it is much more than the text needs.
    QByteArray take();

private:
    void separate();
    void open(char bracket);
    void close(char bracket);

    QByteArray m_text;
    bool m_needsComma = false;
};
