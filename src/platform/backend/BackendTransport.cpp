#include "BackendTransport.h"

#include "AppInfo.h"
#include "NetworkReplyPtr.h"

#include <QCoroNetworkReply>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <memory>

namespace {

BackendError describedNetworkError(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::TimeoutError:
        return BackendError::make(BackendErrorKind::Timeout);
    case QNetworkReply::InsecureRedirectError:
    case QNetworkReply::TooManyRedirectsError:
        return BackendError::make(BackendErrorKind::RedirectRefused);
    case QNetworkReply::HostNotFoundError:
        return BackendError::make(BackendErrorKind::Network,
                                  QStringLiteral("The server could not be found."));
    case QNetworkReply::ConnectionRefusedError:
        return BackendError::make(BackendErrorKind::Network,
                                  QStringLiteral("The server refused the connection."));
    case QNetworkReply::SslHandshakeFailedError:
        return BackendError::make(BackendErrorKind::Network,
                                  QStringLiteral("A secure connection to the server failed."));
    default:
        return BackendError::make(BackendErrorKind::Network);
    }
}

BackendError networkError(QNetworkReply::NetworkError error)
{
    BackendError made = describedNetworkError(error);
    made.networkCode = int(error);
    return made;
}

BackendResponse successFrom(QNetworkReply *reply, int status, QByteArray body)
{
    BackendResponse response;
    response.status = status;
    response.headers = reply->rawHeaderPairs();
    response.body = std::move(body);
    if (!response.body.isEmpty()) {
        QJsonParseError parseError{};
        const QJsonDocument doc = QJsonDocument::fromJson(response.body, &parseError);
        if (parseError.error == QJsonParseError::NoError) {
            if (doc.isArray()) {
                response.rows = doc.array();
                response.json = response.rows;
            } else if (doc.isObject()) {
                response.object = doc.object();
                response.json = response.object;
            }
        } else {
            // Scalars (an RPC returning a number or text) parse when wrapped in an array.
            const QJsonDocument wrapped = QJsonDocument::fromJson("[" + response.body + "]");
            if (wrapped.isArray() && wrapped.array().size() == 1)
                response.json = wrapped.array().first();
        }
    }
    return response;
}

} // namespace

BackendTransport::BackendTransport(QUrl projectUrl, QString anonKey, QObject *parent)
    : QObject(parent)
    , m_projectUrl(std::move(projectUrl))
    , m_anonKey(std::move(anonKey))
    , m_network(new QNetworkAccessManager(this))
{
    // Every request carries a bearer token: never follow a redirect to another origin.
    m_network->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
}

BackendTransport::~BackendTransport() = default;

QUrl BackendTransport::urlFor(const QString &encodedPath, const QString &encodedQuery) const
{
    QByteArray text = m_projectUrl.toEncoded(QUrl::RemoveQuery | QUrl::RemoveFragment
                                             | QUrl::StripTrailingSlash);
    text += encodedPath.toUtf8();
    if (!encodedQuery.isEmpty())
        text += '?' + encodedQuery.toUtf8();
    return QUrl::fromEncoded(text, QUrl::StrictMode);
}

// QCoro 0.8 moves from an lvalue given to co_return: return copies of members.
QCoro::Task<QString> BackendTransport::bearerFor(const BackendRequest &request)
{
    if (request.bearer)
        co_return QString(*request.bearer);
    if (!m_accessToken)
        co_return QString(m_anonKey);
    const QString token = co_await m_accessToken();
    co_return token.isEmpty() ? QString(m_anonKey) : QString(token);
}

QCoro::Task<BackendResult> BackendTransport::send(BackendRequest request)
{
    QPointer<BackendTransport> self(this);
    if (request.cancel.isCancelled())
        co_return std::unexpected(BackendError::make(BackendErrorKind::Cancelled));
    const QString bearer = co_await bearerFor(request);
    if (!self)
        co_return std::unexpected(BackendError::make(BackendErrorKind::Cancelled));
    if (request.cancel.isCancelled())
        co_return std::unexpected(BackendError::make(BackendErrorKind::Cancelled));

    const QUrl url = urlFor(request.encodedPath, request.encodedQuery);
    if (!url.isValid())
        co_return std::unexpected(BackendError::make(BackendErrorKind::InvalidArgument));
    QNetworkRequest netRequest(url);
    netRequest.setTransferTimeout(int(m_timeout.count()));
    netRequest.setRawHeader("apikey", m_anonKey.toUtf8());
    netRequest.setRawHeader("Authorization", "Bearer " + bearer.toUtf8());
    netRequest.setRawHeader("X-Client-Info", "vorla-linux/" + AppInfo::version().toUtf8());
    for (const auto &[name, value] : request.headers)
        netRequest.setRawHeader(name, value);

    // HEAD must go through head(): as a custom verb the reply would wait for the body that the
    // Content-Length announces and never comes.
    NetworkReplyPtr reply(request.method == "HEAD"
                              ? m_network->head(netRequest)
                              : m_network->sendCustomRequest(netRequest, request.method, request.body));
    bool cancelledByCaller = false;
    if (CancelState *state = request.cancel.state()) {
        QObject::connect(state, &CancelState::cancelRequested, reply.get(),
                         [r = reply.get(), &cancelledByCaller] {
                             cancelledByCaller = true;
                             r->abort();
                         });
    }
    co_await reply.get();
    if (request.cancel.state())
        QObject::disconnect(request.cancel.state(), nullptr, reply.get(), nullptr);

    if (cancelledByCaller || request.cancel.isCancelled())
        co_return std::unexpected(BackendError::make(BackendErrorKind::Cancelled));
    const QNetworkReply::NetworkError netError = reply->error();
    if (netError == QNetworkReply::InsecureRedirectError
        || netError == QNetworkReply::TooManyRedirectsError)
        co_return std::unexpected(networkError(netError));
    if (netError == QNetworkReply::OperationCanceledError) // the transfer time-out aborts it
        co_return std::unexpected(networkError(QNetworkReply::TimeoutError));

    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!statusAttribute.isValid())
        co_return std::unexpected(networkError(netError));
    const int status = statusAttribute.toInt();
    QByteArray body = reply->readAll();
    if (status >= 300 && status < 400) // a redirect that was not followed
        co_return std::unexpected(BackendError::make(BackendErrorKind::RedirectRefused));
    if (status < 200 || status >= 300) {
        BackendError error = BackendError::fromHttp(status, body);
        error.relayError = reply->rawHeader("x-relay-error") == "true";
        co_return std::unexpected(error);
    }
    co_return successFrom(reply.get(), status, std::move(body));
}
