#include "TokenBackfillService.h"

#include "CloudSyncService.h"

TokenBackfillService &TokenBackfillService::shared()
{
    static TokenBackfillService *const instance = new TokenBackfillService; // lives until exit
    return *instance;
}

CloudSyncService *TokenBackfillService::cloudSyncService() const
{
    return m_cloudSyncService;
}

void TokenBackfillService::setCloudSyncService(CloudSyncService *service)
{
    m_cloudSyncService = service;
}

void TokenBackfillService::reset()
{
    ++m_generation;
    m_isRunning = false;
}
