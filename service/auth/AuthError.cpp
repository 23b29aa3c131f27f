#include "AuthError.h"

#include <QJsonObject>

AuthError AuthError::make(int status, QString code, QString message)
{
    return AuthError{status, std::move(code), std::move(message)};
}

ServiceResponse AuthError::toResponse(bool currentForm) const
{
    QJsonObject body{{QStringLiteral("msg"), message}};
    if (currentForm) {
        body.insert(QStringLiteral("code"), code);
    } else {
        body.insert(QStringLiteral("code"), status);
        body.insert(QStringLiteral("error_code"), code);
    }
    return ServiceResponse::json(body, status);
}
