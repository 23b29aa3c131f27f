#include "SavedSample.h"

#include "StorageURL.h"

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
