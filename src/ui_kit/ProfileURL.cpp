#include "ProfileURL.h"

#include "ServiceEndpoints.h"

ProfileURL::ProfileURL(QObject *parent)
    : QObject(parent)
{
}

QUrl ProfileURL::forUsername(const QString &username, const QUrl &webHost)
{
    if (username.isEmpty() || !webHost.isValid())
        return {};
    QByteArray text = webHost.toEncoded(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::StripTrailingSlash);
    while (text.endsWith('/'))
        text.chop(1);
    text += '/' + QUrl::toPercentEncoding(username);
    return QUrl::fromEncoded(text, QUrl::StrictMode);
}

QUrl ProfileURL::forUsername(const QString &username)
{
    return forUsername(username, ServiceEndpoints::current().webHost);
}
