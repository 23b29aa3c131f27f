#include "SkillBeaconTokenCache.h"

#include <QMutex>

namespace {

QMutex cacheMutex;
std::optional<SkillBeaconToken> cached;

} // namespace

namespace SkillBeaconTokenCache {

std::optional<SkillBeaconToken> cachedSkillBeaconToken()
{
    QMutexLocker lock(&cacheMutex);
    return cached;
}

void setCachedSkillBeaconToken(std::optional<SkillBeaconToken> token)
{
    QMutexLocker lock(&cacheMutex);
    cached = std::move(token);
}

} // namespace SkillBeaconTokenCache
