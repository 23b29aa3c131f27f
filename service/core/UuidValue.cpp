#include "UuidValue.h"

#include <QUuid>

namespace UuidValue {

std::optional<QString> normalize(QStringView text)
{
    if (text.startsWith(u'{') && text.endsWith(u'}'))
        text = text.sliced(1, text.size() - 2);
    QString hex;
    hex.reserve(32);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'-') {
            // Hyphens only where the standard form has them.
            if (text.size() != 36 || (i != 8 && i != 13 && i != 18 && i != 23))
                return std::nullopt;
            continue;
        }
        const char16_t u = c.unicode();
        const bool hexDigit = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
        if (!hexDigit)
            return std::nullopt;
        hex.append(c.toLower());
    }
    if (hex.size() != 32 || (text.size() != 32 && text.size() != 36))
        return std::nullopt;
    return hex.left(8) + QLatin1Char('-') + hex.mid(8, 4) + QLatin1Char('-') + hex.mid(12, 4)
           + QLatin1Char('-') + hex.mid(16, 4) + QLatin1Char('-') + hex.mid(20);
}

QString create()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace UuidValue
