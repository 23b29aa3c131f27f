#include "DateCoding.h"

#include <QTimeZone>

#include <cmath>

namespace {

constexpr qint64 referenceDateMs = 978307200000LL; // 2001-01-01T00:00:00Z

// A zone designator after the time part: "Z", "+hh:mm", "-hhmm"...
bool hasZone(const QString &text)
{
    const qsizetype timeStart = text.indexOf(QLatin1Char('T')) >= 0 ? text.indexOf(QLatin1Char('T'))
                                                                     : text.indexOf(QLatin1Char(' '));
    if (timeStart < 0)
        return false;
    const QStringView time = QStringView(text).mid(timeStart);
    return time.endsWith(QLatin1Char('Z')) || time.contains(QLatin1Char('+'))
           || time.contains(QLatin1Char('-'));
}

} // namespace

namespace DateCoding {

QString toIso8601(const QDateTime &date)
{
    return date.toUTC().toString(Qt::ISODateWithMs);
}

QString toIso8601WholeSeconds(const QDateTime &date)
{
    return date.toUTC().toString(Qt::ISODate);
}

std::optional<QDateTime> fromIso8601(const QString &text)
{
    QDateTime date = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!date.isValid())
        return std::nullopt;
    if (!hasZone(text))
        date.setTimeZone(QTimeZone::utc());
    return date.toUTC();
}

double toReferenceSeconds(const QDateTime &date)
{
    return double(date.toMSecsSinceEpoch() - referenceDateMs) / 1000.0;
}

std::optional<QDateTime> fromReferenceSeconds(double seconds)
{
    // QDateTime spans roughly ±292 million years; stay far inside that and inside qint64.
    constexpr double limit = 1e15;
    if (!std::isfinite(seconds) || std::abs(seconds) > limit)
        return std::nullopt;
    const qint64 ms = qint64(std::llround(seconds * 1000.0)) + referenceDateMs;
    const QDateTime date = QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace DateCoding
