#include "TextValue.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringDecoder>

namespace TextValue {

QString flaw(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isNull())
            return QStringLiteral("\\u0000 cannot be converted to text.");
        if (c.isHighSurrogate()) {
            if (i + 1 == text.size() || !text[i + 1].isLowSurrogate())
                return QStringLiteral("Unicode low surrogate must follow a high surrogate.");
            ++i;
        } else if (c.isLowSurrogate()) {
            return QStringLiteral("Unicode low surrogate must follow a high surrogate.");
        }
    }
    return {};
}

QString flawIn(const QJsonValue &value)
{
    if (value.isString())
        return flaw(value.toString());
    if (value.isArray()) {
        for (const QJsonValue &item : value.toArray()) {
            if (QString found = flawIn(item); !found.isEmpty())
                return found;
        }
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (QString found = flaw(it.key()); !found.isEmpty())
                return found;
            if (QString found = flawIn(it.value()); !found.isEmpty())
                return found;
        }
    }
    return {};
}

QString fromUtf8(QByteArrayView utf8)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(utf8);
}

} // namespace TextValue
