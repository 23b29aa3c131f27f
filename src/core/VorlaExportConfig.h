#pragma once

#include "DecodingError.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>

#include <expected>
#include <optional>

class UserDefaults;

// What the skill export should write: the switches from the user's settings, and the profile
// extras the exporting code fills in.
struct VorlaExportConfig
{
    // One recorded change of the profile. JSON: {"version": int, "date": seconds since
    // 2001-01-01T00:00:00Z, "summary": text}, all required.
    struct ChangelogEntry
    {
        qint64 version = 0;
        QDateTime date;
        QString summary;

        static std::expected<ChangelogEntry, DecodingError> decode(const QJsonValue &json);
        std::expected<QJsonObject, EncodingError> encode() const;
        friend bool operator==(const ChangelogEntry &, const ChangelogEntry &) = default;
    };

    struct FeedbackEntry
    {
        QString text;
        QDateTime date;
        friend bool operator==(const FeedbackEntry &, const FeedbackEntry &) = default;
    };

    bool enableExport = true;
    bool exportToCodex = true;
    bool exportToClaude = true;
    bool exportToCursor = true;
    bool includeSwipeInsights = true;
    bool includeAntiPreferences = true;
    bool includeSampleImages = true;
    bool includeAntiSlop = false;
    std::optional<QString> antiPreferences;
    std::optional<QMap<QString, QString>> scopedProfiles;
    std::optional<QList<FeedbackEntry>> recentFeedback;
    qint64 version = 0;
    qint64 ratingCount = 0;
    QList<ChangelogEntry> changelog; // newest first

    // The switches as stored; a missing value or one that is not a Boolean gives the default
    // (on for the export switches, off for "antiSlopEnabled"). Everything else starts empty.
    static VorlaExportConfig fromUserDefaults(const UserDefaults &defaults);
    static VorlaExportConfig fromUserDefaults();

    friend bool operator==(const VorlaExportConfig &, const VorlaExportConfig &) = default;
};
