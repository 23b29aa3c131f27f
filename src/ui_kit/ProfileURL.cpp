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
