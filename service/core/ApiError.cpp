#include "ApiError.h"

#include <QJsonObject>

ApiError ApiError::make(int status, QString code, QString message, QJsonValue details, QJsonValue hint)
{
    ApiError error;
    error.status = status;
    error.code = std::move(code);
    error.message = std::move(message);
    error.details = std::move(details);
    error.hint = std::move(hint);
    return error;
}

ApiError ApiError::parse(const QString &message, const QString &details)
{
    return make(400, QStringLiteral("PGRST100"), message,
                details.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(details));
}

ApiError ApiError::invalidText(const QString &typeName, const QString &value)
{
    // The value is quoted back as Postgres does, cut short so an answer stays small.
    const QString shown = value.size() > 200 ? value.left(200) + QStringLiteral("…") : value;
    return make(400, QStringLiteral("22P02"),
                QStringLiteral("invalid input syntax for type %1: \"%2\"").arg(typeName, shown));
}

ApiError ApiError::unsupportedText(const QString &details)
{
    return make(400, QStringLiteral("22P05"), QStringLiteral("unsupported Unicode escape sequence"), details);
}

ApiError ApiError::unknownColumn(const QString &table, const QString &column)
{
    return make(400, QStringLiteral("42703"), QStringLiteral("column %1.%2 does not exist").arg(table, column));
}

ServiceResponse ApiError::toResponse() const
{
    const QJsonObject body{{QStringLiteral("code"), code},
                           {QStringLiteral("message"), message},
                           {QStringLiteral("details"), details},
                           {QStringLiteral("hint"), hint}};
    return ServiceResponse::json(body, status);
}
