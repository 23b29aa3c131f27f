#pragma once

#include <QString>

#include <optional>

// The skill beacon token registered last in this process (`cachedSkillBeaconToken`): the user
// it belongs to and the token. Cleared at sign-out so that the next sign-in registers again.
// Held in memory only; the token never reaches a log line.
struct SkillBeaconToken
{
    QString userId;
    QString token;
};

namespace SkillBeaconTokenCache {

std::optional<SkillBeaconToken> cachedSkillBeaconToken();
void setCachedSkillBeaconToken(std::optional<SkillBeaconToken> token);

} // namespace SkillBeaconTokenCache
