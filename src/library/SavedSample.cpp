#include "SavedSample.h"

#include "StorageURL.h"

std::optional<QUrl> SavedSample::ownerAvatarURL(const QUrl &projectURL) const
{
    return StorageURL::publicURL(QStringLiteral("avatars"), ownerAvatarPath, projectURL);
}
