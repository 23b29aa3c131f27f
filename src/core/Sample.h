#pragma once

#include "DesignTokens.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <qqmlintegration.h>

#include <optional>

// One design in the user's own library. Views read it as the QML value type `sample`.
struct Sample
{
    Q_GADGET
    QML_VALUE_TYPE(sample)
    Q_PROPERTY(QString id READ idText FINAL)
    Q_PROPERTY(QString name MEMBER name FINAL)
    Q_PROPERTY(QString categoryName MEMBER categoryName FINAL)
    Q_PROPERTY(QString screenshotPath READ screenshotPathText FINAL)
    // A path is there and not empty: the design has a screenshot to load.
    Q_PROPERTY(bool hasScreenshot READ hasScreenshot FINAL)
    Q_PROPERTY(QDateTime createdAt MEMBER createdAt FINAL)
    Q_PROPERTY(bool isFavorite MEMBER isFavorite FINAL)
    Q_PROPERTY(bool isArchived MEMBER isArchived FINAL)
    Q_PROPERTY(bool isPublic MEMBER isPublic FINAL)
    Q_PROPERTY(QString note READ noteText FINAL)
    // The hex texts of the decoded tokens' colours, in token order.
    Q_PROPERTY(QStringList colorsHex READ colorsHex FINAL)

public:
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
    bool hasScreenshot() const { return screenshotPath && !screenshotPath->isEmpty(); }
    QStringList colorsHex() const;

    friend bool operator==(const Sample &, const Sample &) = default;

private:
    QString idText() const;
    QString screenshotPathText() const { return screenshotPath.value_or(QString()); }
    QString noteText() const { return note.value_or(QString()); }
};

namespace SampleText {

// tagsRaw split at commas, empty pieces dropped, each piece's spaces and tabs trimmed
// (TextTrim::spacesAndTabs).
QStringList splitTags(const QString &tagsRaw);

} // namespace SampleText
