#pragma once

#include "DesignTokens.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <optional>

// One design in the user's own library.
struct Sample
{
    QUuid id;
    QString name;
    QString categoryName; // a SampleCategory display name or a custom category's name
    std::optional<QString> platform;
    std::optional<double> platformConfidence;
    std::optional<QString> screenshotPath; // object path in the "screenshots" bucket
    QByteArray tokensData;                 // JSON of DesignTokens
    QDateTime createdAt;
    QDateTime updatedAt;
    bool isFavorite = false;
    bool isArchived = false;
    bool isPublic = false;
    std::optional<QString> note;
    std::optional<QString> tagsRaw; // comma-separated
    std::optional<QUuid> projectID;

    // tagsRaw split at commas, empty pieces dropped, each piece trimmed of spaces and tabs
    // (not line breaks). A piece of blanks only stays as an empty tag.
    QStringList tags() const;
    // tokensData decoded again on every call; the empty tokens when it does not decode.
    DesignTokens tokens() const;
    // The public URL of the screenshot in the "screenshots" bucket.
    std::optional<QUrl> screenshotURL(const QUrl &projectURL) const;
    std::optional<QUrl> screenshotURL() const;

    friend bool operator==(const Sample &, const Sample &) = default;
};

namespace SampleText {

// True for spaces, tabs and the other Unicode space separators; false for line breaks.
bool isBlank(QChar c);
QString trimBlanks(const QString &text);
// tagsRaw split at commas, empty pieces dropped, each trimmed with trimBlanks.
QStringList splitTags(const QString &tagsRaw);

} // namespace SampleText
