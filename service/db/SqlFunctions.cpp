#include "SqlFunctions.h"

#include "Timestamp.h"
#include "UuidValue.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlResult>
#include <QVariant>

#include <sqlite3.h>

#include <string_view>

namespace {

void genRandomUuid(sqlite3_context *context, int, sqlite3_value **)
{
    const QByteArray text = UuidValue::create().toLatin1();
    sqlite3_result_text(context, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

void now(sqlite3_context *context, int, sqlite3_value **)
{
    const auto *clock = static_cast<const std::function<QDateTime()> *>(sqlite3_user_data(context));
    sqlite3_result_int64(context, Timestamp::fromDateTime((*clock)()));
}

} // namespace

namespace SqlFunctions {

sqlite3 *handle(const QSqlDatabase &db)
{
    const QVariant value = db.driver()->handle();
    if (!value.isValid() || qstrcmp(value.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(value.constData());
}

sqlite3_stmt *statement(const QSqlQuery &query)
{
    const QVariant value = query.result() ? query.result()->handle() : QVariant();
    if (!value.isValid() || qstrcmp(value.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt *const *>(value.constData());
}

bool readTextReplaced(sqlite3_stmt *statement)
{
    for (int i = 0; i < sqlite3_column_count(statement); ++i) {
        if (sqlite3_column_type(statement, i) != SQLITE_TEXT)
            continue;
        const auto *text = static_cast<const char16_t *>(sqlite3_column_text16(statement, i));
        const std::u16string_view units(text, std::size_t(sqlite3_column_bytes16(statement, i)) / sizeof(char16_t));
        if (units.find(u'\ufffd') != std::u16string_view::npos)
            return true;
    }
    return false;
}

bool install(const QSqlDatabase &db, const std::function<QDateTime()> *clock)
{
    sqlite3 *connection = handle(db);
    if (!connection)
        return false;
    // Innocuous: no side effects, so the schema (column defaults, triggers) may call them.
    constexpr int flags = SQLITE_UTF8 | SQLITE_INNOCUOUS;
    const int uuid = sqlite3_create_function_v2(connection, "gen_random_uuid", 0, flags, nullptr, genRandomUuid,
                                                nullptr, nullptr, nullptr);
    const int time = sqlite3_create_function_v2(connection, "now", 0, flags, const_cast<std::function<QDateTime()> *>(clock),
                                                now, nullptr, nullptr, nullptr);
    return uuid == SQLITE_OK && time == SQLITE_OK;
}

} // namespace SqlFunctions
