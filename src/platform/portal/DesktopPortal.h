#pragma once

#include "PortalResponse.h"

#include <QCoroTask>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantList>

#include <chrono>

class Clock;

// The XDG desktop portal ("org.freedesktop.portal.Desktop") on a session bus: the way a
// Wayland session lets an application read the screen, record it or bind a global shortcut.
//
// A request follows the portal's Request/Response protocol: the call carries a handle token,
// the answer arrives as the Response signal of the request object the token names (0 success,
// 1 cancelled, 2 failed), and a request that stays unanswered past its time is closed and
// ends as timed out. Nothing here blocks: every call is awaited.
//
// A DesktopPortal is a small value; a task started from one keeps its own copy of the
// connection and the clock, so the object may go away while the task waits.
class DesktopPortal
{
public:
    static const QString service;
    static const QString objectPath;
    static const QString requestInterface; // org.freedesktop.portal.Request
    static const QString sessionInterface; // org.freedesktop.portal.Session

    // How long the portal may take to accept a call (not to answer the request).
    static constexpr std::chrono::milliseconds callTimeout{10'000};

    // The portal of the user's session bus, timed by the system clock.
    DesktopPortal();
    // The portal on `connection`, timed by `clock` (tests: a private bus and a manual clock).
    DesktopPortal(QDBusConnection connection, Clock *clock);

    const QDBusConnection &connection() const { return m_connection; }
    Clock *clock() const { return m_clock; }

    // Calls `interface`.`method` with `arguments` followed by `options` (given a fresh
    // "handle_token") and waits for the request's answer, at most `timeout`.
    QCoro::Task<PortalResponse> request(QString interface, QString method, QVariantList arguments,
                                        QVariantMap options, std::chrono::milliseconds timeout) const;
    // A plain call that answers at once (no request object): the reply, or an error message.
    QCoro::Task<QDBusMessage> call(QString interface, QString method, QVariantList arguments) const;

    // Asks for a new session of `interface` ("session_handle_token" added to `options`); its
    // handle is the result "session_handle".
    QCoro::Task<PortalResponse> createSession(QString interface, QVariantMap options,
                                              std::chrono::milliseconds timeout) const;
    // Ends a session the portal opened; the answer is not awaited.
    void closeSession(const QString &sessionHandle) const;

    // The object path the portal gives the request or session named `token` of this
    // connection: "/org/freedesktop/portal/desktop/<kind>/<sender>/<token>", where the sender
    // is the connection's unique name without its ':' and with '_' for each '.'.
    static QString handlePath(const QDBusConnection &connection, const QString &kind, const QString &token);
    // A token no other request of this process uses.
    static QString newToken();
    // The session handle of a CreateSession answer (a string or an object path).
    static QString sessionHandle(const QVariantMap &results);

private:
    QDBusConnection m_connection;
    Clock *m_clock;
};
