#include "StorageObjectUrl.h"

#include <QStringList>

namespace {

bool sameOptional(const QString &a, const QString &b)
{
    return a.isEmpty() == b.isEmpty() && a == b;
}

} // namespace

std::optional<StorageObjectUrl> parseStorageObjectURL(const QUrl &url, const QUrl &base)
{
    if (!sameOptional(url.scheme(), base.scheme()) || !sameOptional(url.host(), base.host())
        || url.port() != base.port())
        return std::nullopt;
    if (!url.userName().isEmpty() || !url.password().isEmpty())
        return std::nullopt;
    const QString path = url.path(QUrl::FullyDecoded);
    static const QString publicPrefix = QStringLiteral("/storage/v1/object/public/");
    static const QString authenticatedPrefix = QStringLiteral("/storage/v1/object/authenticated/");
    QString rest;
    if (path.startsWith(publicPrefix))
        rest = path.mid(publicPrefix.size());
    else if (path.startsWith(authenticatedPrefix))
        rest = path.mid(authenticatedPrefix.size());
    else
        return std::nullopt;
    QStringList pieces = rest.split(QLatin1Char('/'));
    if (pieces.size() < 2)
        return std::nullopt;
    const QString bucket = pieces.takeFirst();
    if (bucket != QLatin1String("screenshots") && bucket != QLatin1String("portfolio"))
        return std::nullopt;
    for (const QString &piece : std::as_const(pieces)) {
        if (piece.isEmpty() || piece == QLatin1String(".") || piece == QLatin1String(".."))
            return std::nullopt;
    }
    return StorageObjectUrl{bucket, pieces.join(QLatin1Char('/'))};
}

QUrl publicStorageUrl(const QUrl &projectUrl, const QString &bucket, const QString &path)
{
    if (path.isEmpty())
        return {};
    const QString text = projectUrl.toString(QUrl::FullyEncoded) + QStringLiteral("/storage/v1/object/public/")
        + bucket + QLatin1Char('/') + path;
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() ? url : QUrl();
}
