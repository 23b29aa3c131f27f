#include "AuthEndpoint.h"

#include "Caller.h"
#include "JwtCodec.h"
#include "PasswordHasher.h"
#include "Secrets.h"
#include "SignInPage.h"
#include "Timestamp.h"
#include "TokenVerifier.h"

#include <QCoroFuture>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>
#include <QUrlQuery>
#include <QtConcurrent>

namespace {

constexpr int minPasswordLength = 6;
constexpr int maxEmailLength = 255;

const QString authPrefix = QString::fromLatin1(AuthEndpoint::prefix);

AuthError validation(const QString &message)
{
    return AuthError::make(400, QStringLiteral("validation_failed"), message);
}

AuthError weakPassword()
{
    return AuthError::make(422, QStringLiteral("weak_password"),
                           QStringLiteral("Password should be at least %1 characters.").arg(minPasswordLength));
}

AuthError invalidCredentials()
{
    return AuthError::make(400, QStringLiteral("invalid_credentials"), QStringLiteral("Invalid login credentials"));
}

AuthError unexpected()
{
    return AuthError::make(500, QStringLiteral("unexpected_failure"), QStringLiteral("The service could not store the change."));
}

// Trimmed and lower-cased; nothing when it is not an e-mail address.
std::optional<QString> normalizedEmail(const QJsonValue &value)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^[a-zA-Z0-9.!#$%&'*+/=?^_`{|}~-]+@[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?"
        "(?:\\.[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?)*$"));
    const QString email = value.toString().trimmed().toLower();
    if (email.isEmpty() || email.size() > maxEmailLength || !pattern.match(email).hasMatch())
        return std::nullopt;
    return email;
}

AuthError invalidEmail()
{
    return AuthError::make(400, QStringLiteral("email_address_invalid"),
                           QStringLiteral("Unable to validate email address: invalid format"));
}

std::optional<QJsonObject> jsonBody(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

bool wantsCurrentErrors(const ServiceRequest &request)
{
    const QByteArray version = request.header("x-supabase-api-version");
    return !version.isEmpty() && version >= QByteArrayView("2024-01-01");
}

QUrl withQuery(const QString &base, const QList<QPair<QString, QString>> &items)
{
    QUrl url(base);
    QUrlQuery query(url);
    for (const auto &[key, value] : items)
        query.addQueryItem(key, value);
    url.setQuery(query);
    return url;
}

bool challengeMatches(const FlowState &flow, const QString &verifier)
{
    if (flow.codeChallengeMethod == QLatin1String("plain"))
        return Secrets::constantTimeEquals(verifier.toUtf8(), flow.codeChallenge.toUtf8());
    const QByteArray digest = QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256);
    return Secrets::constantTimeEquals(Secrets::base64Url(digest), flow.codeChallenge.toUtf8());
}

ServiceResponse noApiKey()
{
    return ServiceResponse::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("No API key found in request")}}, 401);
}

} // namespace

AuthEndpoint::AuthEndpoint(AuthStore &store, const JwtCodec &codec, const TokenVerifier &verifier,
                           ServiceOptions options, QObject *parent)
    : ServiceEndpoint(parent)
    , m_store(store)
    , m_codec(codec)
    , m_verifier(verifier)
    , m_options(std::move(options))
{
}

QCoro::Task<ServiceResponse> AuthEndpoint::handle(ServiceRequest request)
{
    const QString route = request.path.mid(authPrefix.size());
    const QByteArray method = request.method;
    // The browser reaches these two without the project's key.
    if (route == QLatin1String("/authorize") && method == "GET")
        co_return authorize(request);
    if (request.path == QLatin1String(signInPath) && method == "POST") {
        ServiceResponse page = co_await localSignIn(std::move(request));
        co_return page;
    }
    if (!m_verifier.hasValidApiKey(request))
        co_return noApiKey();

    const bool currentForm = wantsCurrentErrors(request);
    const std::optional<QJsonObject> body = jsonBody(request.body);
    const bool needsBody = (method == "POST" && route != QLatin1String("/logout")) || method == "PUT";
    if (needsBody && !body)
        co_return AuthError::make(400, QStringLiteral("bad_json"), QStringLiteral("Could not parse request body as JSON"))
            .toResponse(currentForm);

    const QJsonObject fields = body.value_or(QJsonObject());
    const Answer answer = co_await dispatch(std::move(request), route, fields);
    if (!answer)
        co_return answer.error().toResponse(currentForm);
    co_return *answer;
}

QCoro::Task<AuthEndpoint::Answer> AuthEndpoint::dispatch(ServiceRequest request, QString route, QJsonObject body)
{
    const QByteArray method = request.method;
    if (route == QLatin1String("/signup") && method == "POST") {
        const Answer answer = co_await signUp(body);
        co_return answer;
    }
    if (route == QLatin1String("/token") && method == "POST") {
        const QString grant = request.queryValue(QStringLiteral("grant_type"));
        if (grant == QLatin1String("password")) {
            const Answer answer = co_await passwordGrant(body);
            co_return answer;
        }
        if (grant == QLatin1String("refresh_token"))
            co_return refreshGrant(body);
        if (grant == QLatin1String("pkce"))
            co_return pkceGrant(body);
        co_return std::unexpected(validation(QStringLiteral("unsupported_grant_type")));
    }
    if (route == QLatin1String("/user") && method == "GET")
        co_return readUser(request);
    if (route == QLatin1String("/user") && method == "PUT") {
        const Answer answer = co_await updateUser(request, body);
        co_return answer;
    }
    if (route == QLatin1String("/logout") && method == "POST")
        co_return logout(request);
    if (route == QLatin1String("/settings") && method == "GET")
        co_return settings();
    co_return std::unexpected(AuthError::make(404, QStringLiteral("not_found"), QStringLiteral("Not found")));
}

QCoro::Task<AuthEndpoint::Answer> AuthEndpoint::signUp(QJsonObject body)
{
    const std::optional<QString> email = normalizedEmail(body.value(QLatin1String("email")));
    const QString password = body.value(QLatin1String("password")).toString();
    if (!email)
        co_return std::unexpected(invalidEmail());
    if (password.size() < minPasswordLength)
        co_return std::unexpected(weakPassword());
    if (m_store.userByEmail(*email))
        co_return std::unexpected(AuthError::make(422, QStringLiteral("user_already_exists"), QStringLiteral("User already registered")));
    QPointer<AuthEndpoint> self(this);
    const QString hash = co_await hashPassword(password);
    if (!self)
        co_return std::unexpected(unexpected());
    const QJsonObject metadata = body.value(QLatin1String("data")).toObject();
    const QString username = metadata.value(QLatin1String("username")).toString();
    const std::expected<UserRecord, AuthStore::Failure> user = m_store.createUser(*email, hash, metadata, username);
    if (!user) {
        if (user.error() == AuthStore::Failure::EmailTaken)
            co_return std::unexpected(AuthError::make(422, QStringLiteral("user_already_exists"), QStringLiteral("User already registered")));
        co_return std::unexpected(unexpected());
    }
    co_return newSession(*user);
}

QCoro::Task<AuthEndpoint::Answer> AuthEndpoint::passwordGrant(QJsonObject body)
{
    const std::optional<QString> email = normalizedEmail(body.value(QLatin1String("email")));
    const QString password = body.value(QLatin1String("password")).toString();
    if (!email || password.isEmpty())
        co_return std::unexpected(invalidCredentials());
    QPointer<AuthEndpoint> self(this);
    const std::optional<UserRecord> user = co_await checkPassword(*email, password);
    if (!self)
        co_return std::unexpected(unexpected());
    if (!user)
        co_return std::unexpected(invalidCredentials());
    co_return newSession(*user);
}

AuthEndpoint::Answer AuthEndpoint::refreshGrant(const QJsonObject &body, const QString &client)
{
    const QString token = body.value(QLatin1String("refresh_token")).toString();
    const AuthError notFound = AuthError::make(400, QStringLiteral("refresh_token_not_found"),
                                               QStringLiteral("Invalid Refresh Token: Refresh Token Not Found"));
    if (token.isEmpty())
        return std::unexpected(notFound);
    const RefreshOutcome outcome = m_store.rotate(token, client);
    switch (outcome.kind) {
    case RefreshOutcome::Kind::NotFound:
        return std::unexpected(notFound);
    case RefreshOutcome::Kind::Reused:
        return std::unexpected(AuthError::make(400, QStringLiteral("refresh_token_already_used"),
                                               QStringLiteral("Invalid Refresh Token: Already Used")));
    case RefreshOutcome::Kind::Rotated:
        break;
    }
    const std::optional<UserRecord> user = m_store.userById(outcome.userId);
    if (!user)
        return std::unexpected(notFound);
    return sessionAnswer(*user, outcome.sessionId, outcome.refreshToken);
}

AuthEndpoint::Answer AuthEndpoint::pkceGrant(const QJsonObject &body)
{
    const QString code = body.value(QLatin1String("auth_code")).toString();
    const QString verifier = body.value(QLatin1String("code_verifier")).toString();
    if (code.isEmpty() || verifier.isEmpty())
        return std::unexpected(validation(QStringLiteral("invalid request: both auth code and code verifier should be non-empty")));
    // Taken away whatever follows: a code is good for one try.
    const std::optional<FlowState> flow = m_store.takeFlowByCode(code);
    if (!flow || flow->userId.isEmpty())
        return std::unexpected(AuthError::make(404, QStringLiteral("flow_state_not_found"),
                                               QStringLiteral("invalid flow state, no valid flow state found")));
    const qint64 issued = flow->codeIssuedAt.value_or(0);
    if (Timestamp::fromDateTime(m_options.now()) - issued > qint64(m_options.authCodeLifetime.count()) * 1'000'000)
        return std::unexpected(AuthError::make(400, QStringLiteral("flow_state_expired"), QStringLiteral("Flow state has expired")));
    if (!challengeMatches(*flow, verifier))
        return std::unexpected(AuthError::make(400, QStringLiteral("bad_code_verifier"),
                                               QStringLiteral("code challenge does not match previously saved code verifier")));
    const std::optional<UserRecord> user = m_store.userById(flow->userId);
    if (!user)
        return std::unexpected(AuthError::make(404, QStringLiteral("user_not_found"), QStringLiteral("User not found")));
    return newSession(*user);
}

std::expected<Caller, AuthError> AuthEndpoint::bearerCaller(const ServiceRequest &request) const
{
    const std::expected<Caller, TokenVerifier::Problem> caller = m_verifier.callerFromBearer(request);
    if (caller && caller->isSignedIn())
        return *caller;
    if (!caller && caller.error() == TokenVerifier::Problem::Missing)
        return std::unexpected(AuthError::make(401, QStringLiteral("no_authorization"),
                                               QStringLiteral("This endpoint requires a valid Bearer token")));
    if (!caller && caller.error() == TokenVerifier::Problem::SessionEnded)
        return std::unexpected(AuthError::make(403, QStringLiteral("session_not_found"),
                                               QStringLiteral("Session from session_id claim in JWT does not exist")));
    if (!caller && caller.error() == TokenVerifier::Problem::Expired)
        return std::unexpected(AuthError::make(403, QStringLiteral("bad_jwt"), QStringLiteral("invalid JWT: token is expired")));
    return std::unexpected(AuthError::make(403, QStringLiteral("bad_jwt"),
                                           QStringLiteral("invalid JWT: unable to parse or verify signature")));
}

AuthEndpoint::Answer AuthEndpoint::readUser(const ServiceRequest &request)
{
    const std::expected<Caller, AuthError> caller = bearerCaller(request);
    if (!caller)
        return std::unexpected(caller.error());
    const std::optional<UserRecord> user = m_store.userById(caller->userId);
    if (!user)
        return std::unexpected(AuthError::make(404, QStringLiteral("user_not_found"), QStringLiteral("User not found")));
    return ServiceResponse::json(userJson(*user));
}

QCoro::Task<AuthEndpoint::Answer> AuthEndpoint::updateUser(ServiceRequest request, QJsonObject body)
{
    const std::expected<Caller, AuthError> caller = bearerCaller(request);
    if (!caller)
        co_return std::unexpected(caller.error());
    const std::optional<UserRecord> current = m_store.userById(caller->userId);
    if (!current)
        co_return std::unexpected(AuthError::make(404, QStringLiteral("user_not_found"), QStringLiteral("User not found")));

    std::optional<QString> email;
    if (body.contains(QLatin1String("email"))) {
        email = normalizedEmail(body.value(QLatin1String("email")));
        if (!email)
            co_return std::unexpected(invalidEmail());
        if (*email == current->email)
            email.reset();
    }
    std::optional<QJsonObject> metadata;
    if (body.value(QLatin1String("data")).isObject()) {
        metadata = current->userMetadata;
        const QJsonObject data = body.value(QLatin1String("data")).toObject();
        for (auto it = data.begin(); it != data.end(); ++it) {
            if (it->isNull())
                metadata->remove(it.key());
            else
                metadata->insert(it.key(), *it);
        }
    }
    std::optional<QString> passwordHash;
    if (body.contains(QLatin1String("password"))) {
        const QString password = body.value(QLatin1String("password")).toString();
        if (password.size() < minPasswordLength)
            co_return std::unexpected(weakPassword());
        QPointer<AuthEndpoint> self(this);
        const std::optional<UserRecord> same = co_await checkPassword(current->email, password);
        if (!self)
            co_return std::unexpected(unexpected());
        if (same)
            co_return std::unexpected(AuthError::make(422, QStringLiteral("same_password"),
                                                      QStringLiteral("New password should be different from the old password.")));
        const QString hash = co_await hashPassword(password);
        if (!self)
            co_return std::unexpected(unexpected());
        passwordHash = hash;
    }
    const std::expected<UserRecord, AuthStore::Failure> updated = m_store.updateUser(current->id, email, passwordHash, metadata);
    if (!updated && updated.error() == AuthStore::Failure::EmailTaken)
        co_return std::unexpected(AuthError::make(422, QStringLiteral("email_exists"),
                                                  QStringLiteral("A user with this email address has already been registered")));
    if (!updated)
        co_return std::unexpected(unexpected());
    co_return ServiceResponse::json(userJson(*updated));
}

AuthEndpoint::Answer AuthEndpoint::logout(const ServiceRequest &request)
{
    const std::expected<Caller, AuthError> caller = bearerCaller(request);
    if (!caller)
        return std::unexpected(caller.error());
    const QString scope = request.queryValue(QStringLiteral("scope"));
    if (scope.isEmpty() || scope == QLatin1String("local"))
        m_store.endSession(caller->sessionId);
    else if (scope == QLatin1String("global"))
        m_store.endSessions(caller->userId);
    else if (scope == QLatin1String("others"))
        m_store.endSessions(caller->userId, caller->sessionId);
    else
        return std::unexpected(validation(QStringLiteral("Unsupported logout scope \"%1\"").arg(scope.left(40))));
    return ServiceResponse::empty(204);
}

// As hosted backends answer it: each external provider with whether it is on, and how sign-up
// goes (confirmed at once, open to anyone).
ServiceResponse AuthEndpoint::settings()
{
    const QJsonObject external{{QStringLiteral("anonymous_users"), false}, {QStringLiteral("apple"), false},
                               {QStringLiteral("email"), true},            {QStringLiteral("google"), false},
                               {QStringLiteral("phone"), false}};
    return ServiceResponse::json(QJsonObject{{QStringLiteral("external"), external},
                                             {QStringLiteral("disable_signup"), false},
                                             {QStringLiteral("mailer_autoconfirm"), true},
                                             {QStringLiteral("phone_autoconfirm"), false},
                                             {QStringLiteral("sms_provider"), QString()},
                                             {QStringLiteral("saml_enabled"), false}});
}

ServiceResponse AuthEndpoint::authorize(const ServiceRequest &request)
{
    const QString redirectTo = request.queryValue(QStringLiteral("redirect_to"));
    if (!m_options.redirectAllowList.contains(redirectTo))
        return ServiceResponse::html(SignInPage::message(QStringLiteral("Sign-in refused"),
                                                         QStringLiteral("This sign-in asks to return to an address the service does not allow.")),
                                     400);
    const QString provider = request.queryValue(QStringLiteral("provider"));
    const auto errorRedirect = [&redirectTo](const QString &code, const QString &description) {
        return ServiceResponse::redirect(withQuery(redirectTo, {{QStringLiteral("error"), QStringLiteral("invalid_request")},
                                                                {QStringLiteral("error_code"), code},
                                                                {QStringLiteral("error_description"), description}}));
    };
    if (provider != QLatin1String(localProvider))
        return errorRedirect(QStringLiteral("provider_disabled"), QStringLiteral("Unsupported provider: provider is not enabled"));
    const QString challenge = request.queryValue(QStringLiteral("code_challenge"));
    const QString method = request.queryValue(QStringLiteral("code_challenge_method")).toLower();
    if (challenge.isEmpty() || challenge.size() > 256 || (method != QLatin1String("s256") && method != QLatin1String("plain")))
        return errorRedirect(QStringLiteral("validation_failed"),
                             QStringLiteral("PKCE flow requires code_challenge_method and code_challenge"));
    const qint64 now = Timestamp::fromDateTime(m_options.now());
    m_store.removeFlowsBefore(now - qint64(m_options.signInFlowLifetime.count()) * 1'000'000);
    const std::optional<QString> flow = m_store.createFlow(provider, challenge, method, redirectTo);
    if (!flow)
        return ServiceResponse::html(SignInPage::message(QStringLiteral("Sign-in unavailable"),
                                                         QStringLiteral("The service could not start the sign-in. Try again.")),
                                     500);
    return ServiceResponse::html(SignInPage::form(*flow, QLatin1String(signInPath)));
}

QCoro::Task<ServiceResponse> AuthEndpoint::localSignIn(ServiceRequest request)
{
    const QueryItems form = ServiceRequest::decodeForm(request.body);
    const auto field = [&form](const char *name) {
        for (const auto &[key, value] : form) {
            if (key == QLatin1String(name))
                return value;
        }
        return QString();
    };
    const QString flowId = field("flow_id");
    const std::optional<FlowState> flow = m_store.flow(flowId);
    const qint64 now = Timestamp::fromDateTime(m_options.now());
    const bool stale = !flow || flow->codeIssuedAt
                       || now - flow->createdAt > qint64(m_options.signInFlowLifetime.count()) * 1'000'000;
    if (stale)
        co_return ServiceResponse::html(SignInPage::message(QStringLiteral("This sign-in has expired"),
                                                            QStringLiteral("Start the sign-in again from Vorla.")),
                                        400);
    QPointer<AuthEndpoint> self(this);
    const std::optional<QString> email = normalizedEmail(field("email"));
    const QString password = field("password");
    std::optional<UserRecord> user;
    if (email && !password.isEmpty()) {
        const std::optional<UserRecord> checked = co_await checkPassword(*email, password);
        if (!self)
            co_return ServiceResponse::empty(503);
        user = checked;
    }
    if (!user)
        co_return ServiceResponse::html(SignInPage::form(flowId, QLatin1String(signInPath), invalidCredentials().message), 401);
    const std::optional<QString> code = m_store.issueCode(flowId, user->id);
    if (!code)
        co_return ServiceResponse::html(SignInPage::message(QStringLiteral("This sign-in has expired"),
                                                            QStringLiteral("Start the sign-in again from Vorla.")),
                                        400);
    co_return ServiceResponse::redirect(withQuery(flow->redirectTo, {{QStringLiteral("code"), *code}}), 303);
}

QCoro::Task<std::optional<UserRecord>> AuthEndpoint::checkPassword(QString email, QString password)
{
    const std::optional<UserRecord> user = m_store.userByEmail(email);
    // Without an account the same work is done, so the answer's timing tells nothing.
    const QString stored = user ? user->passwordHash : QString();
    const int rounds = m_options.passwordIterations;
    QFuture<bool> future = QtConcurrent::run([password, stored, rounds] {
        if (stored.isEmpty()) {
            PasswordHasher::hash(password, rounds);
            return false;
        }
        return PasswordHasher::verify(password, stored);
    });
    const bool matches = co_await future;
    if (!matches)
        co_return std::nullopt;
    co_return user;
}

QCoro::Task<QString> AuthEndpoint::hashPassword(QString password)
{
    const int rounds = m_options.passwordIterations;
    QFuture<QString> future = QtConcurrent::run([password, rounds] { return PasswordHasher::hash(password, rounds); });
    const QString hash = co_await future;
    co_return hash;
}

AuthEndpoint::Answer AuthEndpoint::newSession(const UserRecord &user, const QString &client)
{
    const std::optional<std::pair<QString, QString>> session = m_store.startSession(user.id, client);
    if (!session)
        return std::unexpected(unexpected());
    const std::optional<UserRecord> signedIn = m_store.userById(user.id);
    return sessionAnswer(signedIn.value_or(user), session->first, session->second);
}

AuthEndpoint::Answer AuthEndpoint::sessionAnswer(const UserRecord &user, const QString &sessionId,
                                                 const QString &refreshToken) const
{
    const qint64 issuedAt = nowSeconds();
    const qint64 lifetime = m_options.accessTokenLifetime.count();
    const QJsonObject body{{QStringLiteral("access_token"), accessToken(user, sessionId, issuedAt, issuedAt + lifetime)},
                           {QStringLiteral("token_type"), QStringLiteral("bearer")},
                           {QStringLiteral("expires_in"), lifetime},
                           {QStringLiteral("expires_at"), issuedAt + lifetime},
                           {QStringLiteral("refresh_token"), refreshToken},
                           {QStringLiteral("user"), userJson(user)}};
    return ServiceResponse::json(body);
}

QJsonObject AuthEndpoint::userJson(const UserRecord &user) const
{
    const auto time = [](const std::optional<qint64> &micros) {
        return micros ? QJsonValue(Timestamp::formatZulu(*micros)) : QJsonValue(QJsonValue::Null);
    };
    return {{QStringLiteral("id"), user.id},
            {QStringLiteral("aud"), QStringLiteral("authenticated")},
            {QStringLiteral("role"), QStringLiteral("authenticated")},
            {QStringLiteral("email"), user.email},
            {QStringLiteral("email_confirmed_at"), time(user.emailConfirmedAt)},
            {QStringLiteral("confirmed_at"), time(user.emailConfirmedAt)},
            {QStringLiteral("phone"), QString()},
            {QStringLiteral("last_sign_in_at"), time(user.lastSignInAt)},
            {QStringLiteral("app_metadata"), user.appMetadata},
            {QStringLiteral("user_metadata"), user.userMetadata},
            {QStringLiteral("identities"), QJsonArray()},
            {QStringLiteral("created_at"), Timestamp::formatZulu(user.createdAt)},
            {QStringLiteral("updated_at"), Timestamp::formatZulu(user.updatedAt)},
            {QStringLiteral("is_anonymous"), false}};
}

QString AuthEndpoint::accessToken(const UserRecord &user, const QString &sessionId, qint64 issuedAt,
                                  qint64 expiresAt) const
{
    const QJsonObject claims{
        {QStringLiteral("iss"), m_baseUrl.toString(QUrl::StripTrailingSlash) + authPrefix},
        {QStringLiteral("sub"), user.id},
        {QStringLiteral("aud"), QStringLiteral("authenticated")},
        {QStringLiteral("exp"), expiresAt},
        {QStringLiteral("iat"), issuedAt},
        {QStringLiteral("email"), user.email},
        {QStringLiteral("phone"), QString()},
        {QStringLiteral("app_metadata"), user.appMetadata},
        {QStringLiteral("user_metadata"), user.userMetadata},
        {QStringLiteral("role"), QStringLiteral("authenticated")},
        {QStringLiteral("aal"), QStringLiteral("aal1")},
        {QStringLiteral("amr"), QJsonArray{QJsonObject{{QStringLiteral("method"), QStringLiteral("password")},
                                                       {QStringLiteral("timestamp"), issuedAt}}}},
        {QStringLiteral("session_id"), sessionId},
        {QStringLiteral("is_anonymous"), false}};
    return m_codec.sign(claims);
}

qint64 AuthEndpoint::nowSeconds() const
{
    return m_options.now().toSecsSinceEpoch();
}

std::expected<ServiceResponse, AuthError> AuthEndpoint::grantSession(const QString &userId, const QString &client)
{
    const std::optional<UserRecord> user = m_store.userById(userId);
    if (!user)
        return std::unexpected(AuthError::make(404, QStringLiteral("user_not_found"), QStringLiteral("User not found")));
    return newSession(*user, client);
}

std::expected<ServiceResponse, AuthError> AuthEndpoint::grantRefresh(const QString &refreshToken, const QString &client)
{
    return refreshGrant(QJsonObject{{QStringLiteral("refresh_token"), refreshToken}}, client);
}
