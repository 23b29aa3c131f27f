#include "CaptureManager.h"

#include "CloudSyncService.h"
#include "ProfileRegenerator.h"

// MARK: Automatic profile regeneration

void CaptureManager::scheduleProfileRegeneration(CloudSyncService *cloudSync)
{
    profileRegenerator()->schedule(cloudSync);
}

ProfileRegenerator *CaptureManager::profileRegenerator()
{
    if (!m_profileRegenerator)
        m_profileRegenerator = new ProfileRegenerator(*this, *m_clock, *m_defaults);
    return m_profileRegenerator;
}
