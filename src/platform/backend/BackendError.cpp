#include "BackendError.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr qsizetype maxTextLength = 300;

QString cut(const QString &text)
{
    QString t = text.trimmed();
    if (t.size() > maxTextLength)
        t = t.left(maxTextLength) + QStringLiteral("…");
    return t;
}

QString firstText(const QJsonObject &object, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isString() && !value.toString().isEmpty())
            return value.toString();
        if (value.isDouble())
            return QString::number(value.toInteger());
    }
    return {};
}

} // namespace

BackendError BackendError::make(BackendErrorKind kind, QString text)
{
    BackendError error;
    error.kind = kind;
    error.message = text.isEmpty() ? ::message(kind) : cut(text);
    return error;
}

BackendError BackendError::fromHttp(int status, const QByteArray &body)
{
    BackendError error;
    error.kind = BackendErrorKind::Http;
    error.status = status;
    const QJsonObject object = QJsonDocument::fromJson(body).object();
    error.code = cut(firstText(object, {"code", "error_code"}));
    error.message = cut(firstText(object, {"message", "msg", "error_description", "error"}));
    error.details = cut(firstText(object, {"details"}));
    error.hint = cut(firstText(object, {"hint"}));
    if (error.message.isEmpty())
        error.message = QStringLiteral("The server answered with status %1.").arg(status);
    return error;
}

bool BackendError::isRetryable() const
{
    switch (kind) {
    case BackendErrorKind::Network:
    case BackendErrorKind::Timeout:
        return true;
    case BackendErrorKind::Http:
        return status == 429 || status >= 500;
    default:
        return false;
    }
}

QString message(BackendErrorKind kind)
{
    switch (kind) {
    case BackendErrorKind::Network: return QStringLiteral("The server could not be reached.");
    case BackendErrorKind::Timeout: return QStringLiteral("The server took too long to answer.");
    case BackendErrorKind::Http: return QStringLiteral("The server refused the request.");
    case BackendErrorKind::InvalidResponse: return QStringLiteral("The server's answer could not be read.");
    case BackendErrorKind::RedirectRefused: return QStringLiteral("The server redirected the request to another host.");
    case BackendErrorKind::InvalidArgument: return QStringLiteral("The request is not valid.");
    case BackendErrorKind::Cancelled: return QStringLiteral("The request was cancelled.");
    case BackendErrorKind::NotSignedIn: return QStringLiteral("You are not signed in.");
    case BackendErrorKind::Storage: return QStringLiteral("The session could not be stored.");
    }
    return {};
}
