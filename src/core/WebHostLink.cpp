#include "WebHostLink.h"

#include "ServiceEndpoints.h"

QUrl WebHostLink::page(const QUrl &webHost, const QByteArray &encodedPath)
{
    const QString scheme = webHost.scheme();
    if (!webHost.isValid() || webHost.host().isEmpty()
        || (scheme != QLatin1String("https") && scheme != QLatin1String("http")) || !encodedPath.startsWith('/'))
        return {};
    QByteArray text = webHost.toEncoded(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment
                                        | QUrl::StripTrailingSlash);
    while (text.endsWith('/'))
        text.chop(1);
    const QUrl url = QUrl::fromEncoded(text + encodedPath, QUrl::StrictMode);
    return url.isValid() ? url : QUrl();
}

QUrl WebHostLink::page(const QByteArray &encodedPath)
{
    return page(ServiceEndpoints::current().webHost, encodedPath);
}
