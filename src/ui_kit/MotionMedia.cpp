#include "MotionMedia.h"

#include "AuthClient.h"
#include "BackendClient.h"
#include "WebHostLink.h"

#include <QPointer>

namespace MotionMedia {

QUrl url(const QUrl &webHost, QUuid id, const char *kind)
{
    return WebHostLink::page(webHost, "/api/motion/" + id.toByteArray(QUuid::WithoutBraces).toLower() + "/media?kind=" + kind);
}

bool isMediaURL(const QUrl &url, const QUrl &webHost)
{
    if (url.scheme() != webHost.scheme() || url.host() != webHost.host() || url.port() != webHost.port())
        return false;
    const QString path = url.path();
    const QString base = webHost.path().endsWith(u'/') ? webHost.path().chopped(1) : webHost.path();
    return path.startsWith(base + QStringLiteral("/api/motion/")) && path.endsWith(QStringLiteral("/media"));
}

QCoro::Task<QNetworkRequest> authorized(QNetworkRequest request, BackendClient *client)
{
    const QPointer<BackendClient> guarded(client);
    if (!guarded)
        co_return request;
    QCoro::Task<std::optional<QString>> asking = guarded->auth()->accessToken();
    const std::optional<QString> token = co_await std::move(asking);
    if (token && !token->isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token->toUtf8());
    co_return request;
}

} // namespace MotionMedia
