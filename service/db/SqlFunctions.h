#pragma once

#include <QDateTime>
#include <QSqlDatabase>

#include <functional>

// The SQL functions the migrations use, as Postgres names them:
//   gen_random_uuid()  a new random uuid in the stored form (lower-case text);
//   now()              the service clock's time in microseconds since the epoch.
// `clock` must outlive the connection.
struct sqlite3;
struct sqlite3_stmt;
class QSqlQuery;

namespace SqlFunctions {

// The SQLite connection under a Qt one; null when the driver is not SQLite.
sqlite3 *handle(const QSqlDatabase &db);
// The SQLite statement under a prepared Qt query; null when the driver is not SQLite.
sqlite3_stmt *statement(const QSqlQuery &query);
// Whether the driver, which reads a row's texts as UTF-16, read one with U+FFFD: SQLite's
// UTF-16 form has that for U+FFFE and U+FFFF, and then no longer has their stored form.
bool readTextReplaced(sqlite3_stmt *statement);
bool install(const QSqlDatabase &db, const std::function<QDateTime()> *clock);

} // namespace SqlFunctions
