#pragma once

#include <QString>
#include <optional>

// The collect step's progress texts, from the number of starter designs saved.
namespace CollectProgress {

inline constexpr qint64 requiredSaves = 3;
inline constexpr qint64 recommendedSaves = 10;

QString collectProgressTitle(qint64 savedCount);
QString collectProgressHint(qint64 savedCount);
std::optional<QString> collectBlockedMessage(qint64 savedCount);

} // namespace CollectProgress
