#pragma once

#include "ServiceResponse.h"

#include <QJsonObject>

// The web API's error answer: {"error": text for the user, "code": machine-readable code}.
inline ServiceResponse webProblem(int status, const QString &error, const QString &code)
{
    return ServiceResponse::json(QJsonObject{{QStringLiteral("error"), error}, {QStringLiteral("code"), code}}, status);
}

inline ServiceResponse webSignInNeeded()
{
    return webProblem(401, QStringLiteral("Sign in to continue."), QStringLiteral("unauthorized"));
}
