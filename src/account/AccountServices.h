#pragma once

#include <QCoroTask>

#include <functional>

// What the account asks of services owned by other parts of the app, which the application
// object connects when it creates them. An empty entry is skipped.
struct AccountServices
{
    // ScreenshotCacheService.clearAll: empties the screenshot and thumbnail caches of the
    // signed-in account (memory and disk). Awaited by the signed-out handling.
    std::function<QCoro::Task<>()> screenshotCacheClearAll;
    // The StorageImageLoader image cache: removes every decoded remote image.
    std::function<void()> storageImageCacheRemoveAll;
    // SkillsExporter.ensureSkillBeaconToken: registers the signed-in user's skill beacon token.
    // Started after every completed bootstrap and not awaited.
    std::function<QCoro::Task<>()> ensureSkillBeaconToken;
};
