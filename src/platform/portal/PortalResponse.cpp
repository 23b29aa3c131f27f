#include "PortalResponse.h"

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
