#include "ServiceWebPage.h"

#include "UrlOpener.h"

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
    if (!webHost.isValid() || webHost.isRelative())
        return {};
    const QString origin = QString::fromUtf8(
        webHost.toEncoded(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::StripTrailingSlash));
    const QUrl url(origin + text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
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
