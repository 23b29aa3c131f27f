#include "CollectProgress.h"

namespace CollectProgress {

QString collectProgressTitle(qint64 n)
{
    if (n < recommendedSaves)
        return QStringLiteral("%1 of %2 saved").arg(n).arg(recommendedSaves);
    return QStringLiteral("%1 saved · great start!").arg(n);
}

QString collectProgressHint(qint64 n)
{
    if (n >= recommendedSaves)
        return QStringLiteral("%1 saved · ready to continue").arg(recommendedSaves);
    if (n >= 7)
        return QStringLiteral("Just %1 more to reach %2").arg(recommendedSaves - n).arg(recommendedSaves);
    if (n >= requiredSaves)
        return QStringLiteral("Continue unlocked · %1 saves recommended").arg(recommendedSaves);
    if (n == 0)
        return QStringLiteral("Save %1 to continue · %2 recommended").arg(requiredSaves).arg(recommendedSaves);
    return QStringLiteral("Save %1 more to continue").arg(requiredSaves - n);
}

std::optional<QString> collectBlockedMessage(qint64 n)
{
    if (n > 2)
        return std::nullopt;
    const QString noun = n == 2 ? QStringLiteral("design") : QStringLiteral("designs");
    return QStringLiteral("Save %1 more %2 to continue.").arg(requiredSaves - n).arg(noun);
}

} // namespace CollectProgress
