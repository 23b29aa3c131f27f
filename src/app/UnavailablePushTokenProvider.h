#pragma once

#include "PushTokenProvider.h"

// The provider of a desktop without a remote-push service (every Linux desktop today): each
// request to register fails, on the next turn of the event loop, so the push service reports
// that this copy cannot register and nothing claims success.
class UnavailablePushTokenProvider final : public PushTokenProvider
{
    Q_OBJECT

public:
    using PushTokenProvider::PushTokenProvider;

    void registerForRemoteNotifications() override;
    void unregisterForRemoteNotifications() override {}
    bool canPushRemotely() const override { return false; }
};
