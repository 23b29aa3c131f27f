#include "Timestamp.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr qint64 microsPerSecond = 1'000'000;
constexpr qint64 microsPerDay = 86'400 * microsPerSecond;

qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

using TextBuffer = std::array<char, Timestamp::maxTextSize>;

struct CivilDate
{
    qint64 year = 0; // 0 is 1 BC, as in ISO 8601
    int month = 0;
    int day = 0;
};

// The proleptic Gregorian date `days` after 1970-01-01, as QDate counts, worked out with
// integers only (H. Hinnant's days-to-civil), for the many times written per answer.
CivilDate civilDate(qint64 days)
{
    days += 719'468; // from 0000-03-01
    const qint64 era = (days >= 0 ? days : days - 146'096) / 146'097;
    const qint64 dayOfEra = days - era * 146'097;
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1'460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 monthFromMarch = (5 * dayOfYear + 2) / 153;
    const int day = int(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    const int month = int(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

char *digits(char *out, int value, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        out[i] = char('0' + value % 10);
        value /= 10;
    }
    return out + count;
}

// Years 1 to 9999: "YYYY-MM-DDTHH:MM:SS[.fraction]" and the zone, the fraction without
// trailing zeros, written into `text`; its length.
qsizetype writeCommon(char *text, int year, int month, int day, qint64 seconds, qint64 fraction, QLatin1StringView zone)
{
    char *out = digits(text, year, 4);
    *out++ = '-';
    out = digits(out, month, 2);
    *out++ = '-';
    out = digits(out, day, 2);
    *out++ = 'T';
    out = digits(out, int(seconds / 3600), 2);
    *out++ = ':';
    out = digits(out, int(seconds / 60 % 60), 2);
    *out++ = ':';
    out = digits(out, int(seconds % 60), 2);
    if (fraction != 0) {
        *out++ = '.';
        out = digits(out, int(fraction), 6);
        while (out[-1] == '0')
            --out;
    }
    out = std::copy(zone.begin(), zone.end(), out);
    return out - text;
}

// The days since 1970 and the microseconds into the day of `micros`.
std::pair<QDate, qint64> dayAndTime(qint64 micros)
{
    const qint64 days = floorDiv(micros, microsPerDay);
    return {QDate(1970, 1, 1).addDays(days), micros - days * microsPerDay};
}

bool isCommonYear(QDate date)
{
    return date.year() >= 1 && date.year() <= 9999;
}

QString formatWith(qint64 micros, QLatin1StringView zone)
{
    const auto [date, inDay] = dayAndTime(micros);
    const qint64 seconds = inDay / microsPerSecond;
    const qint64 fraction = inDay % microsPerSecond;
    if (isCommonYear(date)) { // the common case, written without a QString per field
        TextBuffer text;
        return QLatin1StringView(text.data(), writeCommon(text.data(), date.year(), date.month(), date.day(), seconds, fraction, zone));
    }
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

QByteArray formatUtf8(qint64 micros)
{
    char text[maxTextSize];
    if (const qsizetype size = formatInto(micros, text); size > 0)
        return QByteArray(text, size);
    return format(micros).toUtf8();
}

qsizetype formatInto(qint64 micros, char (&text)[maxTextSize])
{
    const qint64 days = floorDiv(micros, microsPerDay);
    const qint64 inDay = micros - days * microsPerDay;
    const CivilDate date = civilDate(days);
    if (date.year < 1 || date.year > 9999)
        return 0;
    return writeCommon(text, int(date.year), date.month, date.day, inDay / microsPerSecond, inDay % microsPerSecond,
                       QLatin1StringView("+00:00"));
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
