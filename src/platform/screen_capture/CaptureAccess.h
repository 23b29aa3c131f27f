#pragma once

#include <QString>

// Whether this session lets the application read the screen's pixels. An X11 session does,
// with no permission to ask for; a Wayland session does not (its compositor shows nothing of
// other applications to a client, also through XWayland).
class CaptureAccess
{
public:
    // `platformName` as QGuiApplication reports it ("xcb", "wayland", …); `sessionType` as
    // XDG_SESSION_TYPE gives it ("x11", "wayland", …).
    CaptureAccess(const QString &platformName, const QString &sessionType);

    // The running application's session.
    static CaptureAccess current();

    // Whether capturing is allowed now. There is nothing to request on this system, so a
    // refused check stays refused.
    bool preflight() const;
    bool isWaylandSession() const;

    // What the user reads when capture is refused.
    static QString waylandRefusalMessage();

private:
    QString m_platformName;
    QString m_sessionType;
};
