#include "MacPushService.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPush, "vorla.push")

MacPushService::MacPushService(QObject *parent)
    : QObject(parent)
{
}

void MacPushService::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void MacPushService::setError(const QString &error)
{
    if (m_error == error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
}

QCoro::Task<> MacPushService::setSignedIn(bool signedIn)
{
    qCDebug(lcPush, "Push registration is not available on this desktop yet (signed in: %d).", signedIn);
    co_return;
}

QCoro::Task<> MacPushService::unregisterDevice()
{
    co_return; // nothing was registered
}

QCoro::Task<> MacPushService::refresh()
{
    co_return;
}

void MacPushService::receiveDeviceToken(const QByteArray &token)
{
    qCDebug(lcPush, "A push token of %lld bytes arrived; registration is not available yet.",
            qlonglong(token.size()));
}
