#include "SavedSample.h"

#include "StorageURL.h"
#include "UuidText.h"

QString SavedSample::ownerLabel() const
{
    return ownerDisplayName.value_or(ownerUsername.value_or(QStringLiteral("Unknown")));
}

QString SavedSample::saveIDText() const
{
    return UuidText::upper(saveID);
}

QString SavedSample::sampleIDText() const
{
    return UuidText::upper(sampleID);
}

QUrl SavedSample::ownerAvatarUrlOrEmpty() const
{
    return StorageURL::publicURL(QStringLiteral("avatars"), ownerAvatarPath).value_or(QUrl());
}

std::optional<QUrl> SavedSample::ownerAvatarURL(const QUrl &projectURL) const
{
    return StorageURL::publicURL(QStringLiteral("avatars"), ownerAvatarPath, projectURL);
}

ReferenceEntry SavedSample::referenceEntry(const QString &origin) const
{
    ReferenceEntry entry;
    entry.id = sampleID;
    entry.name = name;
    entry.screenshotPath = screenshotPath;
    entry.authorUsername = ownerUsername;
    entry.authorDisplayName = ownerDisplayName;
    entry.authorAvatarPath = ownerAvatarPath;
    entry.motionVersion = ReferenceEntry::motionVersionOfPath(screenshotPath);
    entry.origin = origin;
    return entry;
}
