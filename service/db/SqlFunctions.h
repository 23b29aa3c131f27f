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
bool install(const QSqlDatabase &db, const std::function<QDateTime()> *clock);

} // namespace SqlFunctions
