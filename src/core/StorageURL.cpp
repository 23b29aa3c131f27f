#include "StorageURL.h"

#include "ServiceEndpoints.h"

#include <QStringList>

namespace StorageURL {

std::optional<QUrl> publicURL(const QString &bucket, const std::optional<QString> &objectPath,
                              const QUrl &projectURL)
{
    if (!objectPath || objectPath->isEmpty())
        return std::nullopt;
    const QString text = projectURL.toString(QUrl::FullyEncoded)
                         + QLatin1String("/storage/v1/object/public/") + bucket + QLatin1Char('/')
                         + *objectPath;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

std::optional<QUrl> publicURL(const QString &bucket, const std::optional<QString> &objectPath)
{
    return publicURL(bucket, objectPath, ServiceEndpoints::current().backendProjectURL);
}

std::optional<QUrl> encodedPublicURL(const QString &bucket, const std::optional<QString> &objectPath,
                                     const QUrl &projectURL)
{
    if (!objectPath || objectPath->isEmpty())
        return std::nullopt;
    return publicURL(bucket, QString::fromLatin1(QUrl::toPercentEncoding(*objectPath, "/")), projectURL);
}

} // namespace StorageURL

std::optional<StorageObjectLocation> parseStorageObjectURL(const QUrl &url, const QUrl &base)
{
    if (url.scheme() != base.scheme() || url.host() != base.host() || url.port() != base.port())
        return std::nullopt;
    // Any user information, even an empty one ("https://@host"), disqualifies the URL.
    if (url.authority(QUrl::FullyEncoded).contains(QLatin1Char('@')))
        return std::nullopt;

    static const QString publicPrefix = QStringLiteral("/storage/v1/object/public/");
    static const QString authenticatedPrefix = QStringLiteral("/storage/v1/object/authenticated/");
    const QString path = url.path(QUrl::FullyDecoded);
    QString rest;
    if (path.startsWith(publicPrefix))
        rest = path.mid(publicPrefix.size());
    else if (path.startsWith(authenticatedPrefix))
        rest = path.mid(authenticatedPrefix.size());
    else
        return std::nullopt;

    QStringList pieces = rest.split(QLatin1Char('/'), Qt::KeepEmptyParts);
    if (pieces.size() < 2)
        return std::nullopt;
    const QString bucket = pieces.takeFirst();
    if (bucket != QLatin1String("screenshots") && bucket != QLatin1String("portfolio"))
        return std::nullopt;
    for (const QString &piece : std::as_const(pieces)) {
        if (piece.isEmpty() || piece == QLatin1String(".") || piece == QLatin1String(".."))
            return std::nullopt;
    }
    return StorageObjectLocation{bucket, pieces.join(QLatin1Char('/'))};
}
