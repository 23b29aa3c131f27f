#include "VisionTransport.h"

#include "NetworkReplyPtr.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace {

BackendError transportError(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::InsecureRedirectError:
    case QNetworkReply::TooManyRedirectsError:
        return BackendError::make(BackendErrorKind::RedirectRefused);
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: // the transfer time-out aborts the reply
        return BackendError::make(BackendErrorKind::Timeout);
    default:
        return BackendError::make(BackendErrorKind::Network);
    }
}

} // namespace

QNetworkAccessManager *VisionTransport::network()
{
    static QPointer<QNetworkAccessManager> shared;
    if (!shared) {
        shared = new QNetworkAccessManager(QCoreApplication::instance());
        shared->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    }
    return shared;
}

QCoro::Task<VisionHttpResult> VisionTransport::postJson(QUrl url, QByteArray bearer, QByteArray body,
                                                        Headers extraHeaders)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(int(timeout.count()));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setRawHeader("Authorization", "Bearer " + bearer);
    request.setRawHeader("Content-Type", "application/json");
    for (const auto &[name, value] : extraHeaders)
        request.setRawHeader(name, value);

    NetworkReplyPtr reply(network()->post(request, body));
    co_await reply.get();

    const QNetworkReply::NetworkError error = reply->error();
    if (error == QNetworkReply::InsecureRedirectError || error == QNetworkReply::TooManyRedirectsError
        || error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
        co_return std::unexpected(transportError(error));
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        if (error != QNetworkReply::NoError)
            co_return std::unexpected(transportError(error));
        co_return VisionHttpReply{false, 0, reply->readAll()};
    }
    co_return VisionHttpReply{true, status.toInt(), reply->readAll()};
}
