#include "ServiceWebPage.h"

#include "UrlOpener.h"
#include "WebHostLink.h"

ServiceWebPage::ServiceWebPage(QObject *parent)
    : QObject(parent)
{
}

QUrl ServiceWebPage::serviceWebURL(const QString &text, const QUrl &webHost)
{
    if (text.startsWith(QLatin1String("http"))) {
        const QUrl url(text, QUrl::StrictMode);
        return url.isValid() && !url.isRelative() ? url : QUrl();
    }
    const QUrl path(text, QUrl::StrictMode);
    const QUrl url = path.isValid() ? WebHostLink::page(webHost, path.toEncoded()) : QUrl();
    if (url.isEmpty())
        return {};
    const bool sameOrigin = url.scheme() == webHost.scheme() && url.host() == webHost.host()
                            && url.port() == webHost.port() && url.userInfo().isEmpty();
    return sameOrigin ? url : QUrl();
}

void ServiceWebPage::openServiceWebPage(const QString &text)
{
    const QUrl url = serviceWebURL(text);
    if (url.isValid())
        UrlOpener::shared()->open(url);
}
