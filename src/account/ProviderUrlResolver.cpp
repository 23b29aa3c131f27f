#include "ProviderUrlResolver.h"

#include "TaskHandle.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

ProviderUrlResolver::ProviderUrlResolver(Clock *clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_network(new QNetworkAccessManager(this))
{
}

QCoro::Task<std::optional<QUrl>> ProviderUrlResolver::resolve(QUrl authorizeUrl)
{
    QPointer<ProviderUrlResolver> self(this);
    QNetworkRequest request(authorizeUrl);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = m_network->get(request);
    const QPointer<QNetworkReply> watched(reply);
    const TaskHandle timer = TaskHandle::start([this, watched](CancelToken token) {
        return abortAfterTimeout(watched, token);
    });
    co_await reply;
    timer.cancel();
    reply->deleteLater();
    if (!self || reply->error() != QNetworkReply::NoError)
        co_return std::nullopt;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    co_return providerLocation(status, reply->rawHeader("Location"));
}

QCoro::Task<> ProviderUrlResolver::abortAfterTimeout(QPointer<QNetworkReply> reply, CancelToken token)
{
    const bool expired = co_await m_clock->sleep(timeout, token, ClockKind::Monotonic);
    if (expired && reply)
        reply->abort();
}

std::optional<QUrl> ProviderUrlResolver::providerLocation(int status, const QByteArray &location)
{
    if (status < 300 || status > 399 || location.isEmpty())
        return std::nullopt;
    const QUrl url(QString::fromUtf8(location), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https"))
        return std::nullopt;
    const QString host = url.host(QUrl::FullyEncoded);
    if (host != QLatin1String(googleSignInHost) && host != QLatin1String(appleSignInHost))
        return std::nullopt;
    return url;
}
