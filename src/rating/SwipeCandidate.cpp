#include "SwipeCandidate.h"

#include "StorageURL.h"
#include "UuidText.h"

std::optional<QUrl> SwipeCandidate::authorAvatarURL() const
{
    return StorageURL::publicURL(QStringLiteral("avatars"), authorAvatarPath, projectURL);
}

std::optional<QUrl> SwipeCandidate::publicScreenshotURL(const std::optional<QString> &path, const QUrl &projectURL)
{
    if (!path)
        return std::nullopt;
    if (!path->isEmpty())
        return StorageURL::publicURL(QStringLiteral("screenshots"), path, projectURL);
    const QUrl bucket(projectURL.toString(QUrl::FullyEncoded) + QLatin1String("/storage/v1/object/public/screenshots/"),
                      QUrl::StrictMode);
    if (!bucket.isValid())
        return std::nullopt;
    return bucket;
}

QString SwipeCandidate::idText() const
{
    return UuidText::upper(id);
}
