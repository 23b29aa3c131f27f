#pragma once

#include "VorlaExportConfig.h"

#include <QDateTime>
#include <QMap>
#include <QUuid>

class Clock;

// The user's generated design-preference profile with its change history.
struct VorlaProfile
{
    using ChangelogEntry = VorlaExportConfig::ChangelogEntry;

    QUuid id;
    QString profileText;
    QDateTime generatedAt;
    qint64 sampleCountAtGeneration = 0;
    bool isStale = false;
    QDateTime updatedAt;
    qint64 version = 0;
    std::optional<QString> changelogJSON;      // JSON array of ChangelogEntry, newest first
    std::optional<QString> antiPreferences;
    std::optional<QString> scopedProfilesJSON; // JSON object: category name → short profile
    std::optional<QDateTime> lastFeedbackDismissedAt;

    static constexpr int maxChangelogEntries = 10;

    // Empty when absent or unreadable (one bad entry makes the whole history unreadable).
    QList<ChangelogEntry> changelog() const;
    void setChangelog(const QList<ChangelogEntry> &entries);

    // Empty when absent or not an object of strings.
    QMap<QString, QString> scopedProfiles() const;
    void setScopedProfiles(const QMap<QString, QString> &profiles);

    // Raises the version and puts a new entry first in the history, keeping the newest 10.
    void recordChange(const QString &summary, const Clock *clock = nullptr);

    friend bool operator==(const VorlaProfile &, const VorlaProfile &) = default;
};
