#include "DiscoverSearchPost.h"

#include "NetworkReplyPtr.h"
#include "WebHostLink.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkRequest>

namespace DiscoverSearchPost {

QCoro::Task<std::expected<Reply, LibraryFailure>> send(QPointer<QNetworkAccessManager> network, QUrl webHost,
                                                       QJsonObject body, int timeoutMs, CancelToken cancel)
{
    const QUrl url = WebHostLink::page(webHost, QByteArrayLiteral("/api/discover/search"));
    if (url.isEmpty())
        co_return libraryFailure(BackendError::make(BackendErrorKind::InvalidArgument));
    if (!network)
        co_return libraryFailure(BackendError::make(BackendErrorKind::Network));
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setTransferTimeout(timeoutMs);
    NetworkReplyPtr reply(network->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact)));
    ReplyEnd end{reply.get(), cancel.state()};
    const bool finished = co_await end;
    if (!finished || cancel.isCancelled())
        co_return libraryFailure(CancellationError());
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        const bool timedOut = reply->error() == QNetworkReply::OperationCanceledError
                              || reply->error() == QNetworkReply::TimeoutError;
        BackendError error = BackendError::make(timedOut ? BackendErrorKind::Timeout : BackendErrorKind::Network);
        error.networkCode = int(reply->error());
        co_return libraryFailure(error);
    }
    if (status.toInt() != 200) {
        BackendError error = BackendError::make(BackendErrorKind::Http);
        error.status = status.toInt();
        co_return libraryFailure(error);
    }
    co_return Reply{reply->readAll()};
}

} // namespace DiscoverSearchPost
