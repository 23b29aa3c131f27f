#include "McpAuthorization.h"

#include "AuthEndpoint.h"
#include "AuthStore.h"
#include "JwtCodec.h"
#include "McpAddress.h"
#include "McpEndpoint.h"
#include "Secrets.h"
#include "SignInPage.h"
#include "Timestamp.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

namespace {

const QString clientType = QStringLiteral("mcp_client");

ServiceResponse oauthError(const QString &error, const QString &description, int status = 400)
{
    return ServiceResponse::json(QJsonObject{{QStringLiteral("error"), error}, {QStringLiteral("error_description"), description}},
                                 status)
        .withHeader("Cache-Control", "no-store");
}

ServiceResponse refusedPage(const QString &text)
{
    return ServiceResponse::html(SignInPage::message(QStringLiteral("Connection refused"), text), 400);
}

QString value(const QueryItems &items, const QString &key)
{
    for (const auto &[name, item] : items) {
        if (name == key)
            return item;
    }
    return {};
}

// Form fields, or the members of a JSON object body (some clients send JSON).
QueryItems formOf(const ServiceRequest &request)
{
    if (!request.header("content-type").startsWith("application/json"))
        return ServiceRequest::decodeForm(request.body);
    QueryItems items;
    const QJsonObject object = QJsonDocument::fromJson(request.body).object();
    for (auto it = object.begin(); it != object.end(); ++it)
        items.append({it.key(), it.value().toString()});
    return items;
}

QUrl withItems(QUrl url, const QList<QPair<QString, QString>> &items)
{
    QUrlQuery query(url);
    for (const auto &[key, item] : items) {
        if (!item.isEmpty())
            query.addQueryItem(key, item);
    }
    url.setQuery(query);
    return url;
}

// The redirect address of a sign-in without the client's "state", for comparing with the
// address the client names at the token endpoint.
QString withoutState(const QString &address)
{
    QUrl url(address);
    QUrlQuery query(url);
    query.removeAllQueryItems(QStringLiteral("state"));
    url.setQuery(query.isEmpty() ? QString() : query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url.toString(QUrl::FullyEncoded);
}

QString normalized(const QString &address)
{
    return withoutState(QUrl(address).toString(QUrl::FullyEncoded));
}

} // namespace

McpAuthorization::McpAuthorization(AuthStore &store, AuthEndpoint &auth, const JwtCodec &codec, ServiceOptions options,
                                   QObject *parent)
    : ServiceEndpoint(parent)
    , m_store(store)
    , m_auth(auth)
    , m_codec(codec)
    , m_options(std::move(options))
{
}

bool McpAuthorization::isAllowedRedirect(const QUrl &url)
{
    static const QStringList refused{QStringLiteral("javascript"), QStringLiteral("data"), QStringLiteral("file"),
                                     QStringLiteral("vbscript"),   QStringLiteral("about"), QStringLiteral("blob"),
                                     QStringLiteral("ftp"),        QStringLiteral("ws"),    QStringLiteral("wss")};
    if (!url.isValid() || url.scheme().isEmpty() || url.hasFragment() || refused.contains(url.scheme()))
        return false;
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        return McpAddress::isLoopbackHost(url.host());
    return true;
}

QCoro::Task<ServiceResponse> McpAuthorization::handle(ServiceRequest request)
{
    co_return answer(request);
}

ServiceResponse McpAuthorization::answer(const ServiceRequest &request)
{
    const QString resourceMetadataPath = QString::fromLatin1(McpEndpoint::resourceMetadataPath);
    const bool get = request.method == "GET" || request.method == "HEAD";
    if (get && (request.path == resourceMetadataPath || request.path == resourceMetadataPath + QLatin1String(McpEndpoint::prefix)))
        return resourceMetadata(request);
    if (get && request.path == QLatin1String("/.well-known/oauth-authorization-server"))
        return serverMetadata(request);
    if (request.method == "POST" && request.path == QLatin1String("/oauth/register"))
        return registerClient(request);
    if (get && request.path == QLatin1String("/oauth/authorize"))
        return authorize(request);
    if (request.method == "POST" && request.path == QLatin1String("/oauth/token"))
        return token(request);
    return ServiceResponse::json(QJsonObject{{QStringLiteral("error"), QStringLiteral("not found")}}, 404);
}

ServiceResponse McpAuthorization::resourceMetadata(const ServiceRequest &request) const
{
    const QUrl base = McpAddress::base(request, m_baseUrl);
    QUrl resource = base;
    resource.setPath(QString::fromLatin1(McpEndpoint::prefix));
    return ServiceResponse::json(QJsonObject{{QStringLiteral("resource"), resource.toString()},
                                             {QStringLiteral("authorization_servers"), QJsonArray{base.toString()}},
                                             {QStringLiteral("bearer_methods_supported"), QJsonArray{QStringLiteral("header")}},
                                             {QStringLiteral("resource_name"), QStringLiteral("Vorla")}});
}

ServiceResponse McpAuthorization::serverMetadata(const ServiceRequest &request) const
{
    const QString base = McpAddress::base(request, m_baseUrl).toString();
    return ServiceResponse::json(QJsonObject{
        {QStringLiteral("issuer"), base},
        {QStringLiteral("authorization_endpoint"), base + QStringLiteral("/oauth/authorize")},
        {QStringLiteral("token_endpoint"), base + QStringLiteral("/oauth/token")},
        {QStringLiteral("registration_endpoint"), base + QStringLiteral("/oauth/register")},
        {QStringLiteral("response_types_supported"), QJsonArray{QStringLiteral("code")}},
        {QStringLiteral("response_modes_supported"), QJsonArray{QStringLiteral("query")}},
        {QStringLiteral("grant_types_supported"), QJsonArray{QStringLiteral("authorization_code"), QStringLiteral("refresh_token")}},
        {QStringLiteral("token_endpoint_auth_methods_supported"), QJsonArray{QStringLiteral("none")}},
        {QStringLiteral("code_challenge_methods_supported"), QJsonArray{QStringLiteral("S256")}}});
}

ServiceResponse McpAuthorization::registerClient(const ServiceRequest &request) const
{
    const QJsonDocument document = QJsonDocument::fromJson(request.body);
    if (!document.isObject())
        return oauthError(QStringLiteral("invalid_client_metadata"), QStringLiteral("The registration must be a JSON object."));
    const QJsonObject metadata = document.object();
    const QJsonArray uris = metadata.value(QLatin1String("redirect_uris")).toArray();
    if (uris.isEmpty() || uris.size() > maxRedirectUris)
        return oauthError(QStringLiteral("invalid_redirect_uri"), QStringLiteral("Give one to eight redirect_uris."));
    QStringList redirects;
    for (const QJsonValue &uri : uris) {
        const QString text = uri.toString();
        if (text.size() > 2000 || !isAllowedRedirect(QUrl(text, QUrl::StrictMode)))
            return oauthError(QStringLiteral("invalid_redirect_uri"),
                              QStringLiteral("A redirect_uri must be an http address on this computer or an app's own scheme."));
        redirects.append(text);
    }
    const QString method = metadata.value(QLatin1String("token_endpoint_auth_method")).toString(QStringLiteral("none"));
    if (method != QLatin1String("none"))
        return oauthError(QStringLiteral("invalid_client_metadata"), QStringLiteral("Only public clients (token_endpoint_auth_method \"none\") are supported."));
    const QString name = metadata.value(QLatin1String("client_name")).toString().trimmed().left(100);
    const qint64 issuedAt = m_options.now().toSecsSinceEpoch();
    const QString id = m_codec.sign(QJsonObject{{QStringLiteral("typ"), clientType},
                                                {QStringLiteral("name"), name},
                                                {QStringLiteral("redirect_uris"), QJsonArray::fromStringList(redirects)},
                                                {QStringLiteral("iat"), issuedAt},
                                                {QStringLiteral("jti"), Secrets::randomToken(12)}});
    QJsonObject answer{{QStringLiteral("client_id"), id},
                       {QStringLiteral("client_id_issued_at"), issuedAt},
                       {QStringLiteral("redirect_uris"), QJsonArray::fromStringList(redirects)},
                       {QStringLiteral("grant_types"), QJsonArray{QStringLiteral("authorization_code"), QStringLiteral("refresh_token")}},
                       {QStringLiteral("response_types"), QJsonArray{QStringLiteral("code")}},
                       {QStringLiteral("token_endpoint_auth_method"), QStringLiteral("none")}};
    if (!name.isEmpty())
        answer.insert(QStringLiteral("client_name"), name);
    return ServiceResponse::json(answer, 201).withHeader("Cache-Control", "no-store");
}

std::optional<McpAuthorization::Client> McpAuthorization::client(const QString &id) const
{
    const std::optional<QJsonObject> claims = id.size() <= 8000 ? m_codec.verify(id) : std::nullopt;
    if (!claims || claims->value(QLatin1String("typ")).toString() != clientType)
        return std::nullopt;
    QStringList uris;
    for (const QJsonValue &uri : claims->value(QLatin1String("redirect_uris")).toArray())
        uris.append(uri.toString());
    return Client{id, claims->value(QLatin1String("name")).toString(), uris};
}

ServiceResponse McpAuthorization::authorize(const ServiceRequest &request)
{
    const std::optional<Client> caller = client(request.queryValue(QStringLiteral("client_id")));
    if (!caller)
        return refusedPage(QStringLiteral("This tool is not registered with Vorla. Connect it again from the tool."));
    QString redirect = request.queryValue(QStringLiteral("redirect_uri"));
    if (redirect.isEmpty() && caller->redirectUris.size() == 1)
        redirect = caller->redirectUris.first();
    if (!caller->redirectUris.contains(redirect))
        return refusedPage(QStringLiteral("This sign-in asks to return to an address the tool did not register."));
    // From here on, problems go back to the tool.
    const QString state = request.queryValue(QStringLiteral("state"));
    const auto refuse = [&](const QString &error, const QString &description) {
        return ServiceResponse::redirect(withItems(QUrl(redirect), {{QStringLiteral("error"), error},
                                                                    {QStringLiteral("error_description"), description},
                                                                    {QStringLiteral("state"), state}}));
    };
    if (request.queryValue(QStringLiteral("response_type")) != QLatin1String("code"))
        return refuse(QStringLiteral("unsupported_response_type"), QStringLiteral("Only response_type=code is supported."));
    const QString challenge = request.queryValue(QStringLiteral("code_challenge"));
    if (request.queryValue(QStringLiteral("code_challenge_method")) != QLatin1String("S256") || challenge.size() < 43
        || challenge.size() > 128)
        return refuse(QStringLiteral("invalid_request"), QStringLiteral("PKCE with code_challenge_method S256 is required."));
    const qint64 now = Timestamp::fromDateTime(m_options.now());
    m_store.removeFlowsBefore(now - qint64(m_options.signInFlowLifetime.count()) * 1'000'000);
    const QString back = withItems(QUrl(redirect), {{QStringLiteral("state"), state}}).toString(QUrl::FullyEncoded);
    const std::optional<QString> flow = m_store.createFlow(AuthStore::toolClient(caller->id), challenge,
                                                           QStringLiteral("s256"), back);
    if (!flow)
        return refuse(QStringLiteral("server_error"), QStringLiteral("The sign-in could not start."));
    // The local account's sign-in page; signing in sends the browser back with the code.
    return ServiceResponse::html(SignInPage::form(*flow, QLatin1String(AuthEndpoint::signInPath)));
}

ServiceResponse McpAuthorization::token(const ServiceRequest &request)
{
    const QueryItems form = formOf(request);
    const QString grant = value(form, QStringLiteral("grant_type"));
    if (grant == QLatin1String("authorization_code"))
        return codeGrant(form);
    if (grant == QLatin1String("refresh_token"))
        return refreshGrant(form);
    return oauthError(QStringLiteral("unsupported_grant_type"), QStringLiteral("Use authorization_code or refresh_token."));
}

ServiceResponse McpAuthorization::codeGrant(const QueryItems &form)
{
    const std::optional<Client> caller = client(value(form, QStringLiteral("client_id")));
    if (!caller)
        return oauthError(QStringLiteral("invalid_client"), QStringLiteral("Unknown client_id."), 401);
    const QString code = value(form, QStringLiteral("code"));
    const QString verifier = value(form, QStringLiteral("code_verifier"));
    if (code.isEmpty() || verifier.size() < 43 || verifier.size() > 128)
        return oauthError(QStringLiteral("invalid_request"), QStringLiteral("code and code_verifier are required."));
    // Taken away whatever follows: a code works once, and only for the client it was issued to.
    const QString issuedTo = AuthStore::toolClient(caller->id);
    const std::optional<FlowState> flow = m_store.takeFlowByCode(code, issuedTo);
    const QString invalid = QStringLiteral("The code is not valid, was used already or has expired.");
    if (!flow || flow->userId.isEmpty())
        return oauthError(QStringLiteral("invalid_grant"), invalid);
    const qint64 now = Timestamp::fromDateTime(m_options.now());
    if (now - flow->codeIssuedAt.value_or(0) > qint64(m_options.authCodeLifetime.count()) * 1'000'000)
        return oauthError(QStringLiteral("invalid_grant"), invalid);
    // The address the code went to: named, unless the client registered only that one.
    const QString redirect = value(form, QStringLiteral("redirect_uri"));
    if ((redirect.isEmpty() && caller->redirectUris.size() != 1)
        || (!redirect.isEmpty() && normalized(redirect) != withoutState(flow->redirectTo)))
        return oauthError(QStringLiteral("invalid_grant"), QStringLiteral("redirect_uri differs from the authorization request."));
    const QByteArray digest = Secrets::base64Url(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256));
    if (!Secrets::constantTimeEquals(digest, flow->codeChallenge.toUtf8()))
        return oauthError(QStringLiteral("invalid_grant"), QStringLiteral("code_verifier does not match the code_challenge."));
    const std::expected<ServiceResponse, AuthError> session = m_auth.grantSession(flow->userId, issuedTo);
    if (!session)
        return oauthError(QStringLiteral("invalid_grant"), session.error().message);
    return tokenAnswer(*session);
}

ServiceResponse McpAuthorization::refreshGrant(const QueryItems &form)
{
    const std::optional<Client> caller = client(value(form, QStringLiteral("client_id")));
    if (!caller)
        return oauthError(QStringLiteral("invalid_client"), QStringLiteral("Unknown client_id."), 401);
    const std::expected<ServiceResponse, AuthError> session
        = m_auth.grantRefresh(value(form, QStringLiteral("refresh_token")), AuthStore::toolClient(caller->id));
    if (!session)
        return oauthError(QStringLiteral("invalid_grant"), session.error().message);
    return tokenAnswer(*session);
}

ServiceResponse McpAuthorization::tokenAnswer(const ServiceResponse &session)
{
    const QJsonObject grant = QJsonDocument::fromJson(session.body).object();
    return ServiceResponse::json(QJsonObject{{QStringLiteral("access_token"), grant.value(QLatin1String("access_token"))},
                                             {QStringLiteral("token_type"), QStringLiteral("Bearer")},
                                             {QStringLiteral("expires_in"), grant.value(QLatin1String("expires_in"))},
                                             {QStringLiteral("refresh_token"), grant.value(QLatin1String("refresh_token"))}})
        .withHeader("Cache-Control", "no-store");
}
