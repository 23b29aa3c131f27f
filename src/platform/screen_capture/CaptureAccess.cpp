#include "CaptureAccess.h"

#include <QGuiApplication>

CaptureAccess::CaptureAccess(const QString &platformName, const QString &sessionType, bool desktopPortal)
    : m_platformName(platformName.toLower())
    , m_sessionType(sessionType.toLower())
    , m_desktopPortal(desktopPortal)
{
}

CaptureAccess CaptureAccess::current()
{
    return CaptureAccess(QGuiApplication::platformName(), qEnvironmentVariable("XDG_SESSION_TYPE"), true);
}

bool CaptureAccess::preflight() const
{
    return !isWaylandSession() || m_desktopPortal;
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

QString CaptureAccess::portalRefusalMessage()
{
    return QStringLiteral("Your desktop didn’t let Vorla capture the screen. Allow it when the desktop asks, or allow "
                          "screenshots for Vorla in your desktop’s privacy settings, then try Capture again. Vorla "
                          "captures screenshots; it does not record audio. You can still upload an image.");
}
