#pragma once

#include <QString>

// Whether and how this session lets the application read the screen's pixels. An X11 session
// does, from the display server, with no permission to ask for. A Wayland compositor shows
// nothing of other applications to a client (also through XWayland): there the pixels come
// only through the desktop portal, which asks the user itself.
class CaptureAccess
{
public:
    // `platformName` as QGuiApplication reports it ("xcb", "wayland", …); `sessionType` as
    // XDG_SESSION_TYPE gives it ("x11", "wayland", …); `desktopPortal` whether a Wayland
    // session captures through the desktop portal (else it cannot capture at all).
    CaptureAccess(const QString &platformName, const QString &sessionType, bool desktopPortal = false);

    // The running application's session; a Wayland session goes through the desktop portal
    // (whether one answers shows when it is asked).
    static CaptureAccess current();

    // Whether capturing may start: from the display server, or through the portal, which asks
    // the user when it is called. Without either a refused check stays refused.
    bool preflight() const;
    bool isWaylandSession() const;
    bool usesDesktopPortal() const { return m_desktopPortal && isWaylandSession(); }

    // What the user reads when this session cannot capture at all.
    static QString waylandRefusalMessage();
    // What the user reads when the desktop portal refused a capture.
    static QString portalRefusalMessage();

private:
    QString m_platformName;
    QString m_sessionType;
    bool m_desktopPortal = false;
};
