#include "ReferenceEntry.h"

#include "ServiceEndpoints.h"
#include "StorageURL.h"

std::optional<QUrl> ReferenceEntry::imageURL() const
{
    const ServiceEndpoints &endpoints = ServiceEndpoints::current();
    return imageURL(endpoints.webHost, endpoints.backendProjectURL);
}

std::optional<QUrl> ReferenceEntry::imageURL(const QUrl &webHost, const QUrl &projectURL) const
{
    if (!motionVersion)
        return StorageURL::publicURL(QStringLiteral("screenshots"), screenshotPath, projectURL);
    QByteArray text = webHost.toEncoded(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::StripTrailingSlash);
    while (text.endsWith('/'))
        text.chop(1);
    text += "/api/motion/" + id.toByteArray(QUuid::WithoutBraces).toLower() + "/media?kind=poster";
    const QUrl url = QUrl::fromEncoded(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}
