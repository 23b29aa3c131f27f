#include "BackendTransport.h"

#include "AppInfo.h"
#include "NetworkReplyPtr.h"
#include "SendOnceBody.h"

#include <QCoroFuture>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QtConcurrent>

#include <coroutine>
#include <memory>

namespace {

BackendError describedNetworkError(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: // the transfer time-out aborts the reply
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
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ContentReSendError:
        return BackendError::make(BackendErrorKind::Network,
                                  QStringLiteral("The connection to the server was lost."));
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

// The errors Qt derives from an answer's status alone; every other error means the exchange
// itself broke (a body cut short, a connection lost, a protocol fault), whatever the status.
bool isStatusError(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::AuthenticationRequiredError:
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::ContentOperationNotPermittedError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::ContentConflictError:
    case QNetworkReply::ContentGoneError:
    case QNetworkReply::UnknownContentError:
    case QNetworkReply::InternalServerError:
    case QNetworkReply::OperationNotImplementedError:
    case QNetworkReply::ServiceUnavailableError:
    case QNetworkReply::UnknownServerError:
        return true;
    default:
        return false;
    }
}

// Methods whose request may be repeated without changing the result.
bool isIdempotent(const QByteArray &method)
{
    return method == "GET" || method == "HEAD" || method == "PUT" || method == "DELETE"
        || method == "OPTIONS";
}

// Answers at least this long are joined and parsed on the thread pool: a page of rows is
// hundreds of kilobytes, several milliseconds of copying and parsing that would hold up the GUI
// thread.
constexpr qsizetype parsedOffThreadFrom = 64 * 1024;

// Fills the JSON fields of a received answer from its body.
void parseBody(BackendResponse &response)
{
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
}

BackendResponse successFrom(QNetworkReply *reply, int status)
{
    BackendResponse response;
    response.status = status;
    response.headers = reply->rawHeaderPairs();
    return response;
}

// The body of a reply as it arrives, one piece per delivery. Taking each piece as it comes
// moves Qt's buffer over without copying it, so the GUI thread never copies a long answer.
using BodyPieces = std::shared_ptr<QByteArrayList>;

void takeArrived(QNetworkReply *reply, QByteArrayList &pieces)
{
    while (const qint64 available = reply->bytesAvailable()) {
        QByteArray piece = reply->read(available);
        if (piece.isEmpty())
            return;
        pieces.append(std::move(piece));
    }
}

BodyPieces collectBody(QNetworkReply *reply)
{
    auto pieces = std::make_shared<QByteArrayList>();
    QObject::connect(reply, &QIODevice::readyRead, reply, [reply, pieces] { takeArrived(reply, *pieces); });
    return pieces;
}

qsizetype sizeOf(const QByteArrayList &pieces)
{
    qsizetype size = 0;
    for (const QByteArray &piece : pieces)
        size += piece.size();
    return size;
}

// Qt may end a reply whose connection closed early without reporting it. A body that was sent
// as is (not compressed) must be as long as its Content-Length announced.
bool isCutShort(const QNetworkReply *reply, const QByteArray &method, int status, qsizetype bodySize)
{
    if (method == "HEAD" || status == 204 || status == 304 || !reply->hasRawHeader("Content-Length"))
        return false;
    const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
    if (!encoding.isEmpty() && encoding != "identity")
        return false;
    bool ok = false;
    const qint64 announced = reply->rawHeader("Content-Length").trimmed().toLongLong(&ok);
    return ok && bodySize != announced;
}

// The outcome of a reply that has ended, whose body is `pieces`; the body of a success is
// neither joined (see joinBody) nor parsed yet.
BackendResult resultOf(QNetworkReply *reply, const QByteArray &method, const QByteArrayList &pieces)
{
    const QNetworkReply::NetworkError netError = reply->error();
    if (netError != QNetworkReply::NoError && !isStatusError(netError))
        return std::unexpected(networkError(netError));
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!statusAttribute.isValid())
        return std::unexpected(networkError(netError));
    const int status = statusAttribute.toInt();
    if (isCutShort(reply, method, status, sizeOf(pieces)))
        return std::unexpected(networkError(QNetworkReply::RemoteHostClosedError));
    if (status >= 300 && status < 400) // a redirect that was not followed
        return std::unexpected(BackendError::make(BackendErrorKind::RedirectRefused));
    if (status < 200 || status >= 300) {
        BackendError error = BackendError::fromHttp(status, pieces.join());
        error.relayError = reply->rawHeader("x-relay-error") == "true";
        return std::unexpected(error);
    }
    return successFrom(reply, status);
}

// Fills a success's body from the pieces of its body, and its JSON fields when `parse` is set.
void joinBody(BackendResponse &response, const QByteArrayList &pieces, bool parse)
{
    response.body = pieces.size() == 1 ? pieces.first() : pieces.join();
    if (parse)
        parseBody(response);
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
QCoro::Task<std::optional<QString>> BackendTransport::bearerFor(const BackendRequest &request)
{
    if (request.bearer)
        co_return QString(*request.bearer);
    if (!m_accessToken)
        co_return QString(m_anonKey);
    const std::optional<QString> token = co_await m_accessToken();
    if (!token)
        co_return std::nullopt;
    co_return token->isEmpty() ? QString(m_anonKey) : QString(*token);
}

QNetworkReply *BackendTransport::start(QNetworkRequest netRequest, const BackendRequest &request)
{
    // HEAD must go through head(): as a custom verb the reply would wait for the body that the
    // Content-Length announces and never comes.
    if (request.method == "HEAD")
        return m_network->head(netRequest);
    if (isIdempotent(request.method))
        return m_network->sendCustomRequest(netRequest, request.method, request.body);
    // Qt sends a request again when its connection breaks before the answer; a write that is
    // not idempotent may have been stored already, so it goes out at most once.
    auto *body = new SendOnceBody(request.body);
    netRequest.setHeader(QNetworkRequest::ContentLengthHeader, body->size());
    QNetworkReply *reply = m_network->sendCustomRequest(netRequest, request.method, body);
    body->setParent(reply);
    return reply;
}

QCoro::Task<BackendResult> BackendTransport::send(BackendRequest request)
{
    QPointer<BackendTransport> self(this);
    if (request.cancel.isCancelled())
        co_return std::unexpected(BackendError::make(BackendErrorKind::Cancelled));
    const std::optional<QString> bearer = co_await bearerFor(request);
    if (!self)
        co_return std::unexpected(BackendError::make(BackendErrorKind::Cancelled));
    if (!bearer)
        co_return std::unexpected(BackendError::make(BackendErrorKind::NotSignedIn));
    if (request.cancel.isCancelled())
        co_return std::unexpected(BackendError::make(BackendErrorKind::Cancelled));

    const QUrl url = urlFor(request.encodedPath, request.encodedQuery);
    if (!url.isValid())
        co_return std::unexpected(BackendError::make(BackendErrorKind::InvalidArgument));
    QNetworkRequest netRequest(url);
    netRequest.setTransferTimeout(int(m_timeout.count()));
    netRequest.setRawHeader("apikey", m_anonKey.toUtf8());
    netRequest.setRawHeader("Authorization", "Bearer " + bearer->toUtf8());
    netRequest.setRawHeader("X-Client-Info", "vorla-linux/" + AppInfo::version().toUtf8());
    for (const auto &[name, value] : request.headers)
        netRequest.setRawHeader(name, value);

    NetworkReplyPtr reply(start(netRequest, request));
    const BodyPieces pieces = collectBody(reply.get());
    ReplyEnd end{reply.get(), request.cancel.state()};
    const bool finished = co_await end;
    if (!finished || request.cancel.isCancelled())
        co_return std::unexpected(BackendError::make(BackendErrorKind::Cancelled));
    takeArrived(reply.get(), *pieces);
    BackendResult result = resultOf(reply.get(), request.method, *pieces);
    if (!result || sizeOf(*pieces) < parsedOffThreadFrom) {
        if (result)
            joinBody(*result, *pieces, request.parseBody);
        co_return result;
    }
    QFuture<BackendResponse> parsing = QtConcurrent::run([response = std::move(*result), body = std::move(*pieces),
                                                          parse = request.parseBody]() mutable {
        joinBody(response, body, parse);
        return response;
    });
    BackendResponse parsed = co_await parsing;
    co_return parsed;
}
