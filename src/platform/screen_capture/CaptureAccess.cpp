#include "CaptureAccess.h"

#include <QGuiApplication>

CaptureAccess::CaptureAccess(const QString &platformName, const QString &sessionType)
    : m_platformName(platformName.toLower())
    , m_sessionType(sessionType.toLower())
{
}

CaptureAccess CaptureAccess::current()
{
    return CaptureAccess(QGuiApplication::platformName(), qEnvironmentVariable("XDG_SESSION_TYPE"));
}

bool CaptureAccess::preflight() const
{
    return !isWaylandSession();
}

bool CaptureAccess::isWaylandSession() const
{
    return m_platformName.startsWith(QLatin1String("wayland")) || m_sessionType == QLatin1String("wayland");
}

QString CaptureAccess::waylandRefusalMessage()
{
    return QStringLiteral("Screen capture isn’t available in a Wayland session on this computer. Use Upload Image… "
                          "instead.");
}
