#pragma once

#include "NotificationBus.h"
#include "PushTokenProvider.h"

#include <QCoroSignal>
#include <QList>
#include <QPair>

// A push provider that hands over whatever token the test gives it.
class FakePushTokenProvider final : public PushTokenProvider
{
    Q_OBJECT

public:
    using PushTokenProvider::PushTokenProvider;

    void registerForRemoteNotifications() override { ++registerRequests; }
    void unregisterForRemoteNotifications() override { ++unregisterRequests; }
    bool canPushRemotely() const override { return remote; }

    void handOver(const QByteArray &token) { Q_EMIT tokenReceived(token); }
    void fail() { Q_EMIT registrationFailed(); }
    void deliver(const QString &title, const QString &body, const QVariantMap &userInfo)
    {
        Q_EMIT messageReceived(title, body, userInfo);
    }

    int registerRequests = 0;
    int unregisterRequests = 0;
    bool remote = true;
};

// A notification service whose answers the test sets; it records what was shown.
class FakeNotificationBus final : public NotificationBus
{
    Q_OBJECT

public:
    using NotificationBus::NotificationBus;

    QCoro::Task<Authorization> authorizationStatus() override
    {
        ++statusReads;
        co_return status;
    }
    QCoro::Task<std::optional<bool>> requestAuthorization() override
    {
        ++authorizationRequests;
        if (holdRequests)
            co_await qCoro(this, &FakeNotificationBus::released);
        if (requestAnswer == true)
            status = authorized;
        co_return requestAnswer;
    }
    void post(const QString &title, const QString &body, const QVariantMap &userInfo) override
    {
        shown.append({title + QLatin1Char('|') + body, userInfo});
    }

    void tap(const QVariantMap &userInfo) { Q_EMIT tapped(userInfo); }
    // Answers the authorization requests held so far (holdRequests).
    void release() { Q_EMIT released(); }

    Authorization status = notDetermined;
    std::optional<bool> requestAnswer = true;
    bool holdRequests = false;
    int statusReads = 0;
    int authorizationRequests = 0;
    QList<QPair<QString, QVariantMap>> shown;

Q_SIGNALS:
    void released();
};
