#include "Color.h"

#include <limits>

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

quint64 scanHex(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X'))
        i += 2;
    quint64 value = 0;
    for (; i < text.size(); ++i) {
        const int digit = hexDigit(text[i]);
        if (digit < 0)
            break;
        if (value > (std::numeric_limits<quint64>::max() >> 4))
            return std::numeric_limits<quint64>::max();
        value = (value << 4) | quint64(digit);
    }
    return value;
}

} // namespace

namespace Color {

QColor fromHex(const QString &text)
{
    QStringView rest(text);
    while (rest.startsWith(u'#'))
        rest = rest.mid(1);
    while (rest.endsWith(u'#'))
        rest.chop(1);
    const quint64 value = scanHex(rest);
    const auto channel = [value](int shift) { return double((value >> shift) & 0xFF) / 255.0; };
    return QColor::fromRgbF(float(channel(16)), float(channel(8)), float(channel(0)), 1.0f);
}

bool isDarkHexColor(const QString &text)
{
    QString digits = text;
    digits.remove(QLatin1Char('#'));
    if (digits.size() != 6)
        return false;
    int value = 0;
    for (const QChar c : std::as_const(digits)) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return false;
        value = (value << 4) | digit;
    }
    const auto channel = [value](int shift) { return double((value >> shift) & 0xFF) / 255.0; };
    return 0.299 * channel(16) + 0.587 * channel(8) + 0.114 * channel(0) < 0.4;
}

} // namespace Color
