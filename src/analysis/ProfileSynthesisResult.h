#pragma once

#include <QMap>
#include <QString>

#include <optional>

// The written profile that synthesis produced.
struct ProfileSynthesisResult
{
    QString profileText; // trimmed of white space and line breaks at both ends
    // The patterns the user dislikes, as the model wrote them (bullet lines); absent when the
    // reply has none.
    std::optional<QString> antiPreferences;
    // Category name → a short profile for that category; absent when the reply has none.
    std::optional<QMap<QString, QString>> scopedProfiles;

    friend bool operator==(const ProfileSynthesisResult &, const ProfileSynthesisResult &) = default;
};
