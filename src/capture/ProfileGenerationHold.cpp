#include "ProfileGenerationHold.h"

#include "CloudSyncService.h"

#include <utility>

std::optional<ProfileGenerationHold> ProfileGenerationHold::take(CloudSyncService &sync)
{
    const std::optional<QUuid> requestID = sync.beginProfileGeneration();
    if (!requestID)
        return std::nullopt;
    return ProfileGenerationHold(sync, *requestID);
}

ProfileGenerationHold::ProfileGenerationHold(CloudSyncService &sync, const QUuid &requestID)
    : m_sync(&sync)
    , m_requestID(requestID)
{
}

ProfileGenerationHold::ProfileGenerationHold(ProfileGenerationHold &&other) noexcept
    : m_sync(std::exchange(other.m_sync, nullptr))
    , m_requestID(std::exchange(other.m_requestID, QUuid()))
{
}

ProfileGenerationHold &ProfileGenerationHold::operator=(ProfileGenerationHold &&other) noexcept
{
    if (this != &other) {
        release();
        m_sync = std::exchange(other.m_sync, nullptr);
        m_requestID = std::exchange(other.m_requestID, QUuid());
    }
    return *this;
}

ProfileGenerationHold::~ProfileGenerationHold()
{
    release();
}

void ProfileGenerationHold::release()
{
    if (m_sync && !m_requestID.isNull())
        m_sync->finishProfileGeneration(m_requestID);
    m_sync = nullptr;
    m_requestID = QUuid();
}
