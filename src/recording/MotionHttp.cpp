#include "MotionHttp.h"

#include "NetworkReplyPtr.h"
#include "SendOnceBody.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {

MotionUploadError networkError(QNetworkReply::NetworkError error)
{
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
        return MotionUploadError::platform(MotionUploadError::Kind::network, QStringLiteral("The request timed out."));
    return MotionUploadError::platform(MotionUploadError::Kind::network,
                                       QStringLiteral("The network connection was lost."));
}

QNetworkReply *start(QNetworkAccessManager *network, QNetworkRequest request, const QByteArray &method,
                     const QByteArray &body)
{
    if (method == "HEAD")
        return network->head(request);
    if (method == "GET")
        return network->get(request);
    auto *once = new SendOnceBody(body);
    request.setHeader(QNetworkRequest::ContentLengthHeader, once->size());
    QNetworkReply *reply = network->sendCustomRequest(request, method, once);
    once->setParent(reply);
    return reply;
}

} // namespace

QByteArray MotionHttpAnswer::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool MotionHttpAnswer::hasHeader(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QCoro::Task<std::expected<MotionHttpAnswer, MotionUploadError>> MotionHttp::send(QPointer<QNetworkAccessManager> network,
                                                                                 QNetworkRequest request,
                                                                                 QByteArray method, QByteArray body,
                                                                                 CancelToken cancel)
{
    const MotionUploadError cancelled =
        MotionUploadError::platform(MotionUploadError::Kind::cancelled, QStringLiteral("The upload was cancelled."));
    if (!network || cancel.isCancelled())
        co_return std::unexpected(cancelled);
    // Redirects would carry the headers elsewhere.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    NetworkReplyPtr reply(start(network, request, method, body));
    ReplyEnd end{reply.get(), cancel.state()};
    const bool finished = co_await end;
    if (!finished || cancel.isCancelled())
        co_return std::unexpected(cancelled);
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int error = int(reply->error());
    // Errors below 200 are the connection's (lost, timed out, refused): no answer. Above, the
    // server answered with an error status.
    if (!status.isValid() || (error != 0 && error < 200))
        co_return std::unexpected(networkError(reply->error()));
    MotionHttpAnswer answer;
    answer.status = status.toInt();
    answer.headers = reply->rawHeaderPairs();
    answer.body = reply->readAll();
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    if (method != "HEAD" && announced.isValid() && announced.toLongLong() != answer.body.size())
        co_return std::unexpected(networkError(QNetworkReply::RemoteHostClosedError));
    co_return answer;
}
