#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QTest>

// Compares JSON values structurally (key order ignored) and prints both sides on mismatch.
//   VORLA_COMPARE_JSON(request.json(), QJsonObject{{"p_platform", "macos"}});
namespace JsonAssert {

QByteArray pretty(const QJsonValue &value);
// Parses JSON text; a parse failure yields Undefined.
QJsonValue parse(const QByteArray &text);
bool compare(const QJsonValue &actual, const QJsonValue &expected, const char *actualExpr,
             const char *expectedExpr, const char *file, int line);

} // namespace JsonAssert

#define VORLA_COMPARE_JSON(actual, expected)                                                      \
    do {                                                                                           \
        if (!JsonAssert::compare(QJsonValue(actual), QJsonValue(expected), #actual, #expected,     \
                                 __FILE__, __LINE__))                                              \
            return;                                                                                \
    } while (false)
