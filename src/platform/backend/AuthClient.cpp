#include "AuthClient.h"

#include "Pkce.h"
#include "PostgrestEncoding.h"

#include <QJsonDocument>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAuth, "auth")

namespace {

constexpr qint64 requestMarginSeconds = 10;

BackendError storageError(const SessionStorageError &)
{
    return BackendError::make(BackendErrorKind::Storage);
}

bool ignoredOnSignOut(const BackendError &error)
{
    return error.kind == BackendErrorKind::Http
        && (error.status == 401 || error.status == 403 || error.status == 404);
}

} // namespace

AuthClient::AuthClient(BackendTransport *transport, SessionStorage *storage,
                       const BackendOptions &options, QObject *parent)
    : QObject(parent)
    , m_transport(transport)
    , m_storage(storage)
    , m_clock(options.clock)
    , m_storageKey(options.storageKey)
    , m_autoRefreshTick(options.autoRefreshTick)
    , m_refreshMarginSeconds(options.refreshMargin.count() / 1000)
{
    loadStoredSession();
    // Started from the event loop, so that its timers live in the thread the client ends up in
    // (the process-wide client may be created on another thread and moved).
    if (options.autoRefreshToken)
        QMetaObject::invokeMethod(this, &AuthClient::startAutoRefresh, Qt::QueuedConnection);
}

void AuthClient::startAutoRefresh()
{
    if (m_autoRefresh.isValid())
        return;
    m_autoRefresh = TaskHandle::start([this](CancelToken cancel) { return autoRefreshLoop(cancel); });
}

AuthClient::~AuthClient()
{
    m_autoRefresh.cancel();
    for (const auto &weak : m_streams) {
        if (const auto stream = weak.lock())
            stream->close();
    }
}

void AuthClient::loadStoredSession()
{
    const auto stored = m_storage->retrieve(m_storageKey);
    if (!stored) {
        qCWarning(lcAuth) << "The stored session could not be read.";
        return;
    }
    if (!stored->has_value())
        return;
    const QJsonObject object = QJsonDocument::fromJson(**stored).object();
    m_session = AuthSession::fromJson(object, m_clock->now());
    if (!m_session)
        qCWarning(lcAuth) << "The stored session is not readable; starting signed out.";
}

std::optional<AuthUser> AuthClient::currentUser() const
{
    if (!m_session)
        return std::nullopt;
    return m_session->user;
}

bool AuthClient::setSession(std::optional<AuthSession> session)
{
    m_session = std::move(session);
    const auto written = m_session
        ? m_storage->store(m_storageKey, QJsonDocument(m_session->toJson()).toJson(QJsonDocument::Compact))
        : m_storage->remove(m_storageKey);
    if (!written)
        qCWarning(lcAuth) << "The session storage failed:" << written.error().message;
    return written.has_value();
}

std::shared_ptr<AuthEventStream> AuthClient::authStateChanges()
{
    auto stream = std::make_shared<AuthEventStream>();
    stream->push({AuthChangeEvent::InitialSession, m_session});
    std::erase_if(m_streams, [](const std::weak_ptr<AuthEventStream> &w) { return w.expired(); });
    m_streams.push_back(stream);
    return stream;
}

void AuthClient::emitEvent(AuthChangeEvent event)
{
    std::erase_if(m_streams, [](const std::weak_ptr<AuthEventStream> &w) { return w.expired(); });
    const auto streams = m_streams;
    for (const auto &weak : streams) {
        if (const auto stream = weak.lock())
            stream->push({event, m_session});
    }
    Q_EMIT stateChanged(event);
}

QCoro::Task<BackendResult> AuthClient::authRequest(QByteArray method, QString path, QString query,
                                                   std::optional<QJsonObject> body, QString bearer)
{
    if (!m_transport)
        co_return std::unexpected(BackendError::make(BackendErrorKind::Cancelled));
    BackendRequest request;
    request.method = method;
    request.encodedPath = QStringLiteral("/auth/v1") + path;
    request.encodedQuery = query;
    request.bearer = bearer.isEmpty() ? m_transport->anonKey() : bearer;
    request.withHeader("X-Supabase-Api-Version", "2024-01-01");
    if (body) {
        request.withHeader("Content-Type", "application/json;charset=UTF-8");
        request.body = QJsonDocument(*body).toJson(QJsonDocument::Compact);
    }
    BackendResult result = co_await m_transport->send(std::move(request));
    co_return result;
}

std::expected<AuthSession, BackendError> AuthClient::sessionFrom(const BackendResult &result) const
{
    if (!result)
        return std::unexpected(result.error());
    auto session = AuthSession::fromJson(result->object, m_clock->now());
    if (!session)
        return std::unexpected(BackendError::make(BackendErrorKind::InvalidResponse));
    return *session;
}

QCoro::Task<std::expected<AuthSettings, BackendError>> AuthClient::settings()
{
    QPointer<AuthClient> self(this);
    const BackendResult result = co_await authRequest(QByteArray("GET"), QString::fromLatin1("/settings"), QString(),
                                                      std::nullopt, {});
    if (!self)
        co_return std::unexpected(BackendError::make(BackendErrorKind::Cancelled));
    if (!result)
        co_return std::unexpected(result.error());
    co_return AuthSettings::fromJson(result->object);
}

QCoro::Task<AuthResult> AuthClient::signIn(QString email, QString password)
{
    QPointer<AuthClient> self(this);
    const QJsonObject body{{QStringLiteral("email"), email}, {QStringLiteral("password"), password}};
    const BackendResult result = co_await authRequest(
        QByteArray("POST"), QString::fromLatin1("/token"), QString::fromLatin1("grant_type=password"), body, {});
    if (!self)
        co_return std::unexpected(BackendError::make(BackendErrorKind::Cancelled));
    AuthResult session = sessionFrom(result);
    if (session) {
        setSession(*session);
        emitEvent(AuthChangeEvent::SignedIn);
    }
    co_return session;
}

QCoro::Task<std::expected<SignUpResult, BackendError>> AuthClient::signUp(QString email, QString password,
                                                                          QJsonObject data)
{
    QPointer<AuthClient> self(this);
    QJsonObject body{{QStringLiteral("email"), email}, {QStringLiteral("password"), password},
                     {QStringLiteral("data"), data}};
    // The confirmation link comes back with a code, exchanged like a browser sign-in's.
    const auto challenge = startCodeExchange();
    if (!challenge)
        co_return std::unexpected(challenge.error());
    addChallenge(body, *challenge);
    const BackendResult result = co_await authRequest(QByteArray("POST"), QString::fromLatin1("/signup"),
                                                      QString(), body, {});
    if (!self)
        co_return std::unexpected(BackendError::make(BackendErrorKind::Cancelled));
    if (!result)
        co_return std::unexpected(result.error());
    SignUpResult answer;
    if (result->object.contains(QLatin1String("access_token"))) {
        const AuthResult session = sessionFrom(result);
        if (!session)
            co_return std::unexpected(session.error());
        answer.session = *session;
        answer.user = session->user;
        m_storage->remove(codeVerifierKey()); // signed in at once: no link will come
        setSession(*session);
        emitEvent(AuthChangeEvent::SignedIn);
    } else {
        const QJsonValue nested = result->object.value(QLatin1String("user"));
        answer.user = AuthUser::fromJson(nested.isObject() ? nested.toObject() : result->object);
    }
    co_return answer;
}

QCoro::Task<AuthResult> AuthClient::refreshSession()
{
    if (m_refreshTask.isFinished()) {
        auto slot = std::make_shared<std::optional<AuthResult>>();
        m_refreshSlot = slot;
        m_refreshTask = TaskHandle::start([this, slot](CancelToken) { return runRefresh(slot); });
    }
    const TaskHandle task = m_refreshTask;
    const auto slot = m_refreshSlot;
    co_await task.waitForFinished();
    if (!slot->has_value())
        co_return std::unexpected(BackendError::make(BackendErrorKind::Cancelled));
    co_return AuthResult(slot->value());
}

QCoro::Task<> AuthClient::runRefresh(std::shared_ptr<std::optional<AuthResult>> slot)
{
    QPointer<AuthClient> self(this);
    if (!m_session) {
        *slot = std::unexpected(BackendError::make(BackendErrorKind::NotSignedIn));
        co_return;
    }
    const QString refreshToken = m_session->refreshToken;
    const QJsonObject body{{QStringLiteral("refresh_token"), refreshToken}};
    const BackendResult result = co_await authRequest(
        QByteArray("POST"), QString::fromLatin1("/token"), QString::fromLatin1("grant_type=refresh_token"), body, {});
    if (!self) {
        *slot = std::unexpected(BackendError::make(BackendErrorKind::Cancelled));
        co_return;
    }
    // Signed out or signed in anew meanwhile: the answer belongs to a session that is gone.
    if (!m_session || m_session->refreshToken != refreshToken) {
        *slot = std::unexpected(BackendError::make(BackendErrorKind::NotSignedIn));
        co_return;
    }
    AuthResult session = sessionFrom(result);
    if (!session) {
        const BackendError &error = session.error();
        if (error.kind == BackendErrorKind::Http && !error.isRetryable()) {
            // The refresh token was rejected: the session cannot come back.
            qCInfo(lcAuth) << "The session's refresh was rejected; the session ends.";
            setSession(std::nullopt);
            emitEvent(AuthChangeEvent::SignedOut);
        }
        *slot = std::move(session);
        co_return;
    }
    setSession(*session);
    emitEvent(AuthChangeEvent::TokenRefreshed);
    *slot = std::move(session);
}

QCoro::Task<> AuthClient::autoRefreshLoop(CancelToken cancel)
{
    QPointer<AuthClient> self(this);
    Clock *clock = m_clock;
    const auto tick = m_autoRefreshTick;
    while (true) {
        const bool slept = co_await clock->sleep(tick, cancel, ClockKind::BootTime);
        if (!slept || !self || cancel.isCancelled())
            co_return;
        if (m_session && m_session->expiresWithin(clock->now(), m_refreshMarginSeconds)) {
            const AuthResult refreshed = co_await refreshSession();
            if (!refreshed)
                qCInfo(lcAuth) << "Automatic session refresh failed:" << message(refreshed.error().kind);
            if (!self)
                co_return;
        }
    }
}

QCoro::Task<std::optional<QString>> AuthClient::accessToken()
{
    QPointer<AuthClient> self(this);
    if (!m_session)
        co_return QString();
    if (m_session->expiresWithin(m_clock->now(), requestMarginSeconds)) {
        const QString userId = m_session->user.id;
        const AuthResult refreshed = co_await refreshSession();
        if (refreshed)
            co_return QString(refreshed->accessToken);
        if (!self || !m_session || m_session->user.id != userId)
            co_return std::nullopt;
    }
    co_return QString(m_session->accessToken);
}

std::expected<QUrl, BackendError> AuthClient::authorizeUrl(const QString &provider, const QUrl &redirectTo,
                                                           const QList<QPair<QString, QString>> &extraQuery)
{
    if (!m_transport)
        return std::unexpected(BackendError::make(BackendErrorKind::Cancelled));
    const auto challenge = startCodeExchange();
    if (!challenge)
        return std::unexpected(challenge.error());
    QList<QPair<QString, QString>> items{
        {QStringLiteral("provider"), provider},
        {QStringLiteral("redirect_to"), redirectTo.toString(QUrl::FullyEncoded)},
        {QStringLiteral("code_challenge"), *challenge},
        {QStringLiteral("code_challenge_method"), QString::fromLatin1(Pkce::challengeMethod)},
    };
    items.append(extraQuery);
    QStringList query;
    for (const auto &[key, value] : std::as_const(items))
        query.append(PostgrestEncoding::encodeComponent(key) + QLatin1Char('=')
                     + PostgrestEncoding::encodeComponent(value));
    return m_transport->urlFor(QStringLiteral("/auth/v1/authorize"), query.join(QLatin1Char('&')));
}

std::expected<QString, BackendError> AuthClient::startCodeExchange()
{
    const QString verifier = Pkce::makeVerifier();
    const auto stored = m_storage->store(codeVerifierKey(), verifier.toUtf8());
    if (!stored)
        return std::unexpected(storageError(stored.error()));
    return Pkce::challenge(verifier);
}

void AuthClient::addChallenge(QJsonObject &body, const QString &challenge)
{
    body.insert(QStringLiteral("code_challenge"), challenge);
    body.insert(QStringLiteral("code_challenge_method"), QString::fromLatin1(Pkce::challengeMethod));
}

QCoro::Task<AuthResult> AuthClient::exchangeCodeForSession(QString authCode)
{
    QPointer<AuthClient> self(this);
    const auto verifier = m_storage->retrieve(codeVerifierKey());
    if (!verifier)
        co_return std::unexpected(storageError(verifier.error()));
    if (!verifier->has_value())
        co_return std::unexpected(BackendError::make(BackendErrorKind::InvalidArgument,
                                                     QStringLiteral("No browser sign-in is in progress.")));
    const QJsonObject body{{QStringLiteral("auth_code"), authCode},
                           {QStringLiteral("code_verifier"), QString::fromUtf8(**verifier)}};
    const BackendResult result = co_await authRequest(
        QByteArray("POST"), QString::fromLatin1("/token"), QString::fromLatin1("grant_type=pkce"), body, {});
    if (!self)
        co_return std::unexpected(BackendError::make(BackendErrorKind::Cancelled));
    m_storage->remove(codeVerifierKey());
    AuthResult session = sessionFrom(result);
    if (session) {
        setSession(*session);
        emitEvent(AuthChangeEvent::SignedIn);
    }
    co_return session;
}

QCoro::Task<std::expected<AuthUser, BackendError>> AuthClient::updateUser(UserAttributes attributes)
{
    QPointer<AuthClient> self(this);
    const std::optional<QString> token = co_await accessToken();
    if (!self)
        co_return std::unexpected(BackendError::make(BackendErrorKind::Cancelled));
    if (!token || token->isEmpty() || !m_session)
        co_return std::unexpected(BackendError::make(BackendErrorKind::NotSignedIn));
    const QString userId = m_session->user.id;
    QJsonObject body = attributes.toJson();
    if (attributes.email) {
        // The link confirming the new address comes back with a code, like a sign-up's.
        const auto challenge = startCodeExchange();
        if (!challenge)
            co_return std::unexpected(challenge.error());
        addChallenge(body, *challenge);
    }
    const BackendResult result = co_await authRequest(QByteArray("PUT"), QString::fromLatin1("/user"), QString(),
                                                      body, *token);
    if (!self)
        co_return std::unexpected(BackendError::make(BackendErrorKind::Cancelled));
    if (!result)
        co_return std::unexpected(result.error());
    const AuthUser user = AuthUser::fromJson(result->object);
    if (!user.isValid())
        co_return std::unexpected(BackendError::make(BackendErrorKind::InvalidResponse));
    if (m_session && m_session->user.id == userId) {
        AuthSession updated = *m_session;
        updated.user = user;
        setSession(updated);
        emitEvent(AuthChangeEvent::UserUpdated);
    }
    co_return user;
}

QCoro::Task<std::expected<void, BackendError>> AuthClient::signOut()
{
    QPointer<AuthClient> self(this);
    const QString token = m_session ? m_session->accessToken : QString();
    const bool removed = setSession(std::nullopt);
    // A session left on disk fails the sign-out; the service is still asked to end it.
    const auto result = removed ? std::expected<void, BackendError>()
                                : std::expected<void, BackendError>(std::unexpected(BackendError::make(
                                      BackendErrorKind::Storage,
                                      QStringLiteral("The session could not be removed from this computer."))));
    if (const auto verifierRemoved = m_storage->remove(codeVerifierKey()); !verifierRemoved)
        qCWarning(lcAuth) << "The code verifier could not be removed:" << verifierRemoved.error().message;
    emitEvent(AuthChangeEvent::SignedOut);
    if (token.isEmpty())
        co_return result;
    const BackendResult answer = co_await authRequest(QByteArray("POST"), QString::fromLatin1("/logout"),
                                                      QString::fromLatin1("scope=local"), std::nullopt, token);
    if (!self || answer || ignoredOnSignOut(answer.error()))
        co_return result;
    co_return std::unexpected(answer.error());
}
