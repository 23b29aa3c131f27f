#pragma once

#include <QPointer>
#include <QUuid>

#include <optional>

class CloudSyncService;

// The sync service's profile generation gate, held for one request from `take` until this object
// is destroyed, on whatever way its owner ends: the destructor frees the gate when it still holds
// this request and the service is still there. Move-only; a moved-from hold frees nothing.
//
// A coroutine that takes a hold by value moves it into a local first thing, so that the gate is
// freed as the coroutine returns rather than when its frame goes away.
class ProfileGenerationHold
{
public:
    // The gate for a new request; none while another request holds it.
    static std::optional<ProfileGenerationHold> take(CloudSyncService &sync);

    ProfileGenerationHold(ProfileGenerationHold &&other) noexcept;
    ProfileGenerationHold &operator=(ProfileGenerationHold &&other) noexcept;
    ProfileGenerationHold(const ProfileGenerationHold &) = delete;
    ProfileGenerationHold &operator=(const ProfileGenerationHold &) = delete;
    ~ProfileGenerationHold();

    QUuid requestID() const { return m_requestID; }

private:
    ProfileGenerationHold(CloudSyncService &sync, const QUuid &requestID);
    void release();

    QPointer<CloudSyncService> m_sync;
    QUuid m_requestID;
};
