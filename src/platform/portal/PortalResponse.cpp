#include "PortalResponse.h"

#include <QDebug>
#include <QStringList>

PortalResponse PortalResponse::fromCode(uint code, const QVariantMap &results)
{
    PortalResponse response;
    switch (code) {
    case 0:
        response.status = PortalStatus::success;
        response.results = results;
        break;
    case 1:
        response.status = PortalStatus::cancelled;
        break;
    default:
        response.status = PortalStatus::failed;
        break;
    }
    return response;
}

PortalResponse PortalResponse::fromError(const QString &name, const QString &message)
{
    static const QStringList missing{
        QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"),
        QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner"),
        QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"),
        QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"),
        QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
        QStringLiteral("org.freedesktop.DBus.Error.Disconnected"),
    };
    PortalResponse response;
    response.status = missing.contains(name) ? PortalStatus::unavailable : PortalStatus::failed;
    response.errorName = name;
    response.errorMessage = message;
    return response;
}

PortalResponse PortalResponse::timeout()
{
    PortalResponse response;
    response.status = PortalStatus::timedOut;
    return response;
}

bool PortalResponse::isRefusal() const
{
    static const QStringList refusals{
        QStringLiteral("org.freedesktop.portal.Error.NotAllowed"),
        QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
    };
    return status == PortalStatus::cancelled || (status == PortalStatus::failed && refusals.contains(errorName));
}

QString PortalResponse::describe(uint code, const QVariantMap &results)
{
    const char *meaning = code == 0 ? "success" : code == 1 ? "cancelled" : "failed";
    QString text;
    QDebug(&text).nospace().noquote() << code << " (" << meaning << "), results " << results;
    return text;
}
