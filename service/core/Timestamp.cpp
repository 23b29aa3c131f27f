#include "Timestamp.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <cstdio>

namespace {

constexpr qint64 microsPerSecond = 1'000'000;
constexpr qint64 microsPerDay = 86'400 * microsPerSecond;

qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Years 1 to 9999: "YYYY-MM-DDTHH:MM:SS[.fraction]" and the zone, the fraction without
// trailing zeros.
QString formatCommon(QDate date, qint64 seconds, qint64 fraction, QLatin1StringView zone)
{
    char text[40];
    int length = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", date.year(), date.month(), date.day(),
                               int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60));
    if (fraction != 0) {
        length += std::snprintf(text + length, sizeof text - std::size_t(length), ".%06d", int(fraction));
        while (text[length - 1] == '0')
            --length;
    }
    return QLatin1StringView(text, length) + zone;
}

QString formatWith(qint64 micros, QLatin1StringView zone)
{
    const qint64 days = floorDiv(micros, microsPerDay);
    const qint64 inDay = micros - days * microsPerDay;
    const QDate date = QDate(1970, 1, 1).addDays(days);
    const qint64 seconds = inDay / microsPerSecond;
    const qint64 fraction = inDay % microsPerSecond;
    if (date.year() >= 1 && date.year() <= 9999) // the common case, written without a QString per field
        return formatCommon(date, seconds, fraction, zone);
    QString text = QStringLiteral("%1-%2-%3T%4:%5:%6")
                       .arg(date.year(), 4, 10, QLatin1Char('0'))
                       .arg(date.month(), 2, 10, QLatin1Char('0'))
                       .arg(date.day(), 2, 10, QLatin1Char('0'))
                       .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                       .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                       .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    if (fraction != 0) {
        QString digits = QStringLiteral("%1").arg(fraction, 6, 10, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += QLatin1Char('.') + digits;
    }
    return text + zone;
}

} // namespace

namespace Timestamp {

std::optional<qint64> parse(QStringView text)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^\\s*(\\d{4})-(\\d{2})-(\\d{2})"
        "(?:[Tt ](\\d{2}):(\\d{2})(?::(\\d{2})(?:[.,](\\d{1,9}))?)?)?"
        "\\s*(Z|z|[+-]\\d{2}(?::?\\d{2})?)?\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text.toString());
    if (!match.hasMatch())
        return std::nullopt;
    const auto number = [&match](int group) { return match.capturedView(group).toInt(); };
    const QDate date(number(1), number(2), number(3));
    if (!date.isValid() || date.year() < 1)
        return std::nullopt;
    const int hour = number(4), minute = number(5), second = number(6);
    if (hour > 24 || minute > 59 || second > 60 || (hour == 24 && (minute != 0 || second != 0)))
        return std::nullopt;
    qint64 micros = 0;
    if (match.hasCaptured(7)) {
        const QString digits = match.captured(7).left(6).leftJustified(6, QLatin1Char('0'));
        micros = digits.toLongLong();
    }
    qint64 offsetSeconds = 0;
    const QStringView zone = match.capturedView(8);
    if (!zone.isEmpty() && zone != u"Z" && zone != u"z") {
        const QString digits = zone.sliced(1).toString().remove(QLatin1Char(':'));
        const int hours = digits.left(2).toInt();
        const int minutes = digits.size() > 2 ? digits.mid(2, 2).toInt() : 0;
        if (hours > 15 || minutes > 59)
            return std::nullopt;
        offsetSeconds = (hours * 3600 + minutes * 60) * (zone.startsWith(u'-') ? -1 : 1);
    }
    const qint64 days = QDate(1970, 1, 1).daysTo(date);
    const qint64 seconds = days * 86'400 + hour * 3600 + minute * 60 + second - offsetSeconds;
    return seconds * microsPerSecond + micros;
}

QString format(qint64 micros)
{
    return formatWith(micros, QLatin1StringView("+00:00"));
}

QString formatZulu(qint64 micros)
{
    return formatWith(micros, QLatin1StringView("Z"));
}

qint64 fromDateTime(const QDateTime &time)
{
    return time.toMSecsSinceEpoch() * 1000;
}

QDateTime toDateTime(qint64 micros)
{
    return QDateTime::fromMSecsSinceEpoch(floorDiv(micros, 1000), QTimeZone::utc());
}

} // namespace Timestamp
