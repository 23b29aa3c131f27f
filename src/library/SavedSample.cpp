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
