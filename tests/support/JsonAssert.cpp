#include "JsonAssert.h"

#include <QJsonArray>

namespace JsonAssert {

QByteArray pretty(const QJsonValue &value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    if (value.isUndefined())
        return "<undefined>";
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
}

QJsonValue parse(const QByteArray &text)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        return QJsonValue(QJsonValue::Undefined);
    return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
}

bool compare(const QJsonValue &actual, const QJsonValue &expected, const char *actualExpr,
             const char *expectedExpr, const char *file, int line)
{
    // Objects print with sorted keys, so equal values print the same.
    return QTest::qCompare(pretty(actual), pretty(expected), actualExpr, expectedExpr, file, line);
}

} // namespace JsonAssert
