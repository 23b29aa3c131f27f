#pragma once

#include "ServiceResponse.h"

#include <QJsonValue>
#include <QString>

// A failed table request, answered as the JSON the client decodes:
// {"code","message","details","hint"} with the HTTP status a hosted project gives.
struct ApiError
{
    int status = 400;
    QString code;    // Postgres SQLSTATE ("23505") or a PGRST code
    QString message;
    QJsonValue details = QJsonValue::Null;
    QJsonValue hint = QJsonValue::Null;

    static ApiError make(int status, QString code, QString message, QJsonValue details = QJsonValue::Null,
                         QJsonValue hint = QJsonValue::Null);

    // A request this service cannot read (PGRST100).
    static ApiError parse(const QString &message, const QString &details = {});
    // 22P02 and friends: a value that is not of its column's type.
    static ApiError invalidText(const QString &typeName, const QString &value);
    static ApiError unknownColumn(const QString &table, const QString &column);
    // 22P05: text a text column cannot keep as sent; `details` says why (TextValue::flaw).
    static ApiError unsupportedText(const QString &details);

    ServiceResponse toResponse() const;
};
