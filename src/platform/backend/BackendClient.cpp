#include "BackendClient.h"

#include "PostgrestEncoding.h"

#include <QJsonDocument>

namespace {

QCoro::Task<std::optional<QString>> tokenOf(QPointer<AuthClient> auth)
{
    if (!auth)
        co_return QString();
    const std::optional<QString> token = co_await auth->accessToken();
    co_return token;
}

} // namespace

BackendClient::BackendClient(const ServiceEndpoints &endpoints,
                             std::shared_ptr<SessionStorage> sessionStorage, BackendOptions options,
                             QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_sessionStorage(std::move(sessionStorage))
    , m_transport(new BackendTransport(endpoints.backendProjectURL, endpoints.backendAnonKey, this))
{
    m_transport->setTransferTimeout(m_options.transferTimeout);
    m_auth = new AuthClient(m_transport, m_sessionStorage.get(), m_options, this);
    m_transport->setAccessTokenProvider([auth = QPointer<AuthClient>(m_auth)] { return tokenOf(auth); });
    m_realtime = new RealtimeClient(endpoints.backendProjectURL, endpoints.backendAnonKey, m_options, this);
    if (const auto session = m_auth->currentSession())
        m_realtime->setAccessToken(session->accessToken);
    connect(m_auth, &AuthClient::stateChanged, this, &BackendClient::onAuthStateChanged);
}

void BackendClient::onAuthStateChanged(AuthChangeEvent event)
{
    const auto session = m_auth->currentSession();
    if (session) {
        if (event == AuthChangeEvent::SignedIn || event == AuthChangeEvent::TokenRefreshed)
            m_realtime->setAccessToken(session->accessToken);
        return;
    }
    m_realtime->setAccessToken({});
    if (m_options.disconnectOnSessionLoss)
        m_realtime->disconnectSocket();
}

BackendClient::~BackendClient() = default;

TableQuery BackendClient::from(const QString &table) const
{
    return TableQuery(m_transport, QStringLiteral("/rest/v1/") + PostgrestEncoding::encodePathSegment(table));
}

TableQuery BackendClient::rpc(const QString &name, const QJsonObject &arguments) const
{
    TableQuery query(m_transport, QStringLiteral("/rest/v1/rpc/") + PostgrestEncoding::encodePathSegment(name));
    query.call(arguments);
    return query;
}

StorageBucket BackendClient::storage(const QString &bucket) const
{
    return StorageBucket(m_transport, bucket);
}

QCoro::Task<BackendResult> BackendClient::invoke(QString name, QJsonObject body, CancelToken cancel) const
{
    BackendRequest request;
    request.method = "POST";
    request.encodedPath = QStringLiteral("/functions/v1/") + PostgrestEncoding::encodePathSegment(name);
    request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    request.withHeader("Content-Type", "application/json");
    request.cancel = std::move(cancel);
    return m_transport->send(std::move(request));
}
