#include "ProfileURL.h"

#include "ServiceEndpoints.h"
#include "WebHostLink.h"

ProfileURL::ProfileURL(QObject *parent)
    : QObject(parent)
{
}

QUrl ProfileURL::forUsername(const QString &username, const QUrl &webHost)
{
    if (username.isEmpty())
        return {};
    return WebHostLink::page(webHost, '/' + QUrl::toPercentEncoding(username));
}

QUrl ProfileURL::forUsername(const QString &username)
{
    return forUsername(username, ServiceEndpoints::current().webHost);
}

QString ProfileURL::shownAddress(const QUrl &url)
{
    if (url.isEmpty() || url.host().isEmpty())
        return {};
    const QString port = url.port() > 0 ? QLatin1Char(':') + QString::number(url.port()) : QString();
    return url.host() + port + url.path(QUrl::FullyDecoded);
}
