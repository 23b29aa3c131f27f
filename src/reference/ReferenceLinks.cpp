#include "ReferenceLinks.h"

#include "StorageURL.h"
#include "WebHostLink.h"

namespace ReferenceLinks {

std::optional<QUrl> storage(const QString &bucket, const std::optional<QString> &objectPath, const QUrl &projectURL)
{
    return StorageURL::encodedPublicURL(bucket, objectPath, projectURL);
}

std::optional<QUrl> webPage(const QUrl &webHost, const QStringList &segments)
{
    QByteArray path;
    for (const QString &segment : segments)
        path += '/' + QUrl::toPercentEncoding(segment, "/");
    const QUrl url = WebHostLink::page(webHost, path);
    if (url.isEmpty())
        return std::nullopt;
    return url;
}

} // namespace ReferenceLinks
