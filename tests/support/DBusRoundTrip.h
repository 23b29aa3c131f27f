#pragma once

#include "PendingWork.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>

namespace DBusRoundTrip {

// Proves that what `from` sent to `to` before this call has been delivered and handled, so
// that a test can show that something did NOT happen without sleeping: calls a path `to` does
// not serve and waits (at most `timeoutMs`) for the refusal, which comes behind everything
// `from` sent before; then lets the work that released run.
inline bool roundTrip(const QDBusConnection &from, const QDBusConnection &to, int timeoutMs = 5000)
{
    const QDBusMessage call = QDBusMessage::createMethodCall(to.baseService(), QStringLiteral("/app/vorla/test/roundTrip"),
                                                             QStringLiteral("app.vorla.Test"), QStringLiteral("RoundTrip"));
    QDBusPendingCallWatcher watcher(from.asyncCall(call, timeoutMs));
    if (!watcher.isFinished()) {
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    PendingWork::finish();
    const QDBusError::ErrorType refusal = watcher.error().type();
    return refusal == QDBusError::UnknownObject || refusal == QDBusError::UnknownMethod
           || refusal == QDBusError::UnknownInterface;
}

} // namespace DBusRoundTrip
