#include "StorageURL.h"

#include "ServiceEndpoints.h"

#include <QStringList>
#include <QUrlQuery>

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

std::optional<QUrl> renderedImageURL(const QUrl &publicObjectURL, int width, int height, int quality,
                                     RenderResize resize)
{
    static const QString objectSegment = QStringLiteral("/storage/v1/object/public/");
    static const QString renderSegment = QStringLiteral("/storage/v1/render/image/public/");
    if (!publicObjectURL.isValid())
        return std::nullopt;
    QString path = publicObjectURL.path(QUrl::FullyEncoded);
    if (!path.contains(objectSegment))
        return std::nullopt;
    path.replace(objectSegment, renderSegment);
    QUrl rendered = publicObjectURL;
    rendered.setPath(path, QUrl::TolerantMode);
    QUrlQuery query(publicObjectURL);
    query.addQueryItem(QStringLiteral("width"), QString::number(width));
    query.addQueryItem(QStringLiteral("height"), QString::number(height));
    query.addQueryItem(QStringLiteral("quality"), QString::number(quality));
    query.addQueryItem(QStringLiteral("resize"),
                       resize == RenderResize::Cover ? QStringLiteral("cover") : QStringLiteral("contain"));
    rendered.setQuery(query);
    if (!rendered.isValid())
        return std::nullopt;
    return rendered;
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
