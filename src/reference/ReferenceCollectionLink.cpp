#include "ReferenceCollectionLink.h"

#include "ReferenceLinks.h"
#include "ServiceEndpoints.h"
#include "WebHostLink.h"

std::optional<QUrl> ReferenceCollectionLink::coverURL(const QUrl &webHost, const QUrl &projectURL) const
{
    if (!coverPath)
        return std::nullopt;
    const QStringList pieces = coverPath->split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (coverPath->startsWith(QLatin1String("motion/")) && pieces.size() >= 2) {
        const QUrl url = WebHostLink::page(webHost, "/api/motion/" + QUrl::toPercentEncoding(pieces.at(1))
                                                        + "/media?kind=poster");
        if (url.isEmpty())
            return std::nullopt;
        return url;
    }
    return ReferenceLinks::storage(QStringLiteral("screenshots"), coverPath, projectURL);
}

QUrl ReferenceCollectionLink::coverURLValue() const
{
    const ServiceEndpoints &endpoints = ServiceEndpoints::current();
    return coverURL(endpoints.webHost, endpoints.backendProjectURL).value_or(QUrl());
}
