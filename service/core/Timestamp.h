#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Times as the database keeps them: microseconds since 1970-01-01T00:00:00Z, so that they
// compare and sort as numbers. Text forms are those of Postgres' timestamptz.
namespace Timestamp {

// ISO 8601 date or date-time: "2024-05-01", "2024-05-01T09:30:00Z",
// "2024-05-01 09:30:00.123456+02:00"; no zone means UTC. Years 1 to 9999.
std::optional<qint64> parse(QStringView text);
// Postgres' JSON form: "2024-05-01T09:30:00.25+00:00" (fraction trimmed, none when whole).
QString format(qint64 micros);
// The same text as UTF-8 bytes, made without a QString in between.
QByteArray formatUtf8(qint64 micros);
// Room for the longest text formatInto() writes: "YYYY-MM-DDTHH:MM:SS.ffffff+00:00".
constexpr qsizetype maxTextSize = 40;
// The same text written into `text` for years 1 to 9999; its length, or 0 (nothing written)
// for other years, which only format() writes.
qsizetype formatInto(qint64 micros, char (&text)[maxTextSize]);
// The auth service's form: "2024-05-01T09:30:00.25Z".
QString formatZulu(qint64 micros);

qint64 fromDateTime(const QDateTime &time);
QDateTime toDateTime(qint64 micros);

} // namespace Timestamp
