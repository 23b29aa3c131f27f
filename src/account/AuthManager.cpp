#include "AuthManager.h"

#include "AuthClient.h"
#include "AuthLog.h"
#include "BackendClient.h"
#include "LibraryNotifications.h"
#include "NotificationCenter.h"
#include "SocialSignIn.h"

#include <QGuiApplication>
#include <QTextBoundaryFinder>
#include <QUuid>

#include <algorithm>

namespace {

bool sameUser(const std::optional<AuthUser> &a, const std::optional<AuthUser> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    if (!a)
        return true;
    return a->id == b->id && a->email == b->email && a->createdAt == b->createdAt
           && a->userMetadata == b->userMetadata && a->appMetadata == b->appMetadata && a->raw == b->raw;
}

bool sameSession(const std::optional<AuthSession> &a, const std::optional<AuthSession> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    if (!a)
        return true;
    return a->accessToken == b->accessToken && a->tokenType == b->tokenType && a->expiresIn == b->expiresIn
           && a->expiresAt == b->expiresAt && a->refreshToken == b->refreshToken && sameUser(a->user, b->user);
}

// The first user-perceived character of `word`.
QString firstCharacter(const QString &word)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
    const qsizetype end = finder.toNextBoundary();
    return word.left(end > 0 ? end : word.size());
}

} // namespace

AuthManager::AuthManager(BackendClient *client, Clock *clock, QObject *parent)
    : QObject(parent)
    , m_client(client)
    , m_clock(clock)
    , m_socialSignIn(new SocialSignIn(client, clock, this))
    , m_providers(new SignInProviders(client, this))
    , m_flow(std::make_shared<SocialSignInFlow>())
{
    connect(m_socialSignIn, &SocialSignIn::pendingChanged, this, &AuthManager::socialSignInPendingChanged);
    // Taken now so that no change is missed; read from the event loop on, so that whoever
    // created the store can connect to it first.
    m_stream = m_client->auth()->authStateChanges();
    QMetaObject::invokeMethod(this, &AuthManager::startListening, Qt::QueuedConnection);
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                applicationDidBecomeActive();
        });
    }
}

AuthManager::~AuthManager()
{
    m_authStateTask.cancel();
    m_bootstrapTask.cancel();
    if (m_stream)
        m_stream->close();
}

// MARK: Store

QString AuthManager::userId() const
{
    return m_currentUser ? m_currentUser->id : QString();
}

QString AuthManager::email() const
{
    return m_currentUser ? m_currentUser->email : QString();
}

bool AuthManager::isAdmin() const
{
    return m_currentUser && !m_currentUser->email.isEmpty()
           && m_currentUser->email == QLatin1String(administratorEmail);
}

bool AuthManager::isSocialSignInPending() const
{
    return m_socialSignIn->isPending();
}

QUrl AuthManager::socialSignInUnopenedUrl() const
{
    return m_socialSignIn->unopenedUrl();
}

QString AuthManager::canonicalUserId(const QString &id)
{
    const QUuid uuid = QUuid::fromString(id);
    return uuid.isNull() ? id.toUpper() : uuid.toString(QUuid::WithoutBraces).toUpper();
}

void AuthManager::setPhase(AuthPhase phase)
{
    if (m_phase == phase)
        return;
    m_phase = phase;
    Q_EMIT phaseChanged();
}

void AuthManager::setSession(std::optional<AuthSession> session)
{
    if (sameSession(m_session, session))
        return;
    m_session = std::move(session);
    Q_EMIT sessionChanged();
}

void AuthManager::setCurrentUser(std::optional<AuthUser> user)
{
    if (sameUser(m_currentUser, user))
        return;
    m_currentUser = std::move(user);
    Q_EMIT currentUserChanged();
}

void AuthManager::setError(const QString &error)
{
    if (m_error == error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
}

void AuthManager::setProfileLoadError(const QString &error)
{
    if (m_profileLoadError == error)
        return;
    m_profileLoadError = error;
    Q_EMIT profileLoadErrorChanged();
}

void AuthManager::setUsername(const QString &username)
{
    if (m_username == username)
        return;
    const QString oldInitials = initials();
    m_username = username;
    Q_EMIT usernameChanged();
    if (initials() != oldInitials)
        Q_EMIT initialsChanged();
}

void AuthManager::setDisplayName(const QString &displayName)
{
    if (m_displayName == displayName)
        return;
    const QString oldInitials = initials();
    m_displayName = displayName;
    Q_EMIT displayNameChanged();
    if (initials() != oldInitials)
        Q_EMIT initialsChanged();
}

QString AuthManager::initialsFor(const QString &displayName, const QString &username)
{
    for (const QString &name : {displayName, username}) {
        const QStringList words = name.split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        QString letters;
        for (const QString &word : words.first(std::min<qsizetype>(2, words.size())))
            letters += firstCharacter(word);
        return letters.toUpper();
    }
    return QStringLiteral("?");
}

void AuthManager::setIsProfilePublic(bool isPublic)
{
    if (m_isProfilePublic == isPublic)
        return;
    m_isProfilePublic = isPublic;
    Q_EMIT isProfilePublicChanged();
}

void AuthManager::setAvatarURL(const QUrl &url)
{
    if (m_avatarURL == url)
        return;
    m_avatarURL = url;
    Q_EMIT avatarURLChanged();
}

void AuthManager::setSocialFailureStage(const QString &stage)
{
    if (m_socialFailureStage == stage)
        return;
    m_socialFailureStage = stage;
    Q_EMIT socialFailureStageChanged();
}

void AuthManager::setBeforeSignOut(Hook hook)
{
    m_beforeSignOut = std::move(hook);
    Q_EMIT beforeSignOutChanged(); // a function cannot be compared: every assignment counts
}

void AuthManager::setBrowserOpener(BrowserAuthorization::Opener opener)
{
    m_socialSignIn->setBrowserOpener(std::move(opener));
}

void AuthManager::clearProfileFields()
{
    setUsername({});
    setDisplayName({});
    setIsProfilePublic(false);
    setAvatarURL({});
    setProfileLoadError({});
}

void AuthManager::postPhaseChanged()
{
    NotificationCenter::defaultCenter()->post(LibraryNotifications::authPhaseChanged);
}

// MARK: Session listener

void AuthManager::startListening()
{
    const auto stream = m_stream;
    m_authStateTask = TaskHandle::start([this, stream](CancelToken token) {
        return listenForAuthChanges(stream, token);
    });
}

QCoro::Task<> AuthManager::listenForAuthChanges(std::shared_ptr<AuthEventStream> stream, CancelToken token)
{
    QPointer<AuthManager> self(this);
    while (self && !token.isCancelled()) {
        const std::optional<AuthStateChange> change = co_await stream->next();
        if (!change || !self || token.isCancelled())
            co_return;
        co_await handleAuthChange(*change);
    }
}

QCoro::Task<> AuthManager::handleAuthChange(AuthStateChange change)
{
    QPointer<AuthManager> self(this);
    const bool hasSession = change.session.has_value();
    setSession(change.session);
    setCurrentUser(hasSession ? std::optional<AuthUser>(change.session->user) : std::nullopt);
    if (!hasSession)
        clearProfileFields();

    // (if/else rather than a switch: g++ 12 mishandles co_await inside switch cases)
    const AuthChangeEvent event = change.event;
    if (event == AuthChangeEvent::InitialSession) {
        if (hasSession) {
            co_await bootstrap();
        } else {
            setPhase(AuthPhase::signedOut);
            postPhaseChanged();
        }
    } else if (event == AuthChangeEvent::SignedIn || event == AuthChangeEvent::TokenRefreshed) {
        if (hasSession && m_phase == AuthPhase::ready) {
            co_await loadProfile();
            if (self)
                startRecordPlatformSession();
        } else if (hasSession) {
            co_await bootstrap();
        }
    } else if (event == AuthChangeEvent::SignedOut) {
        co_await handleSignedOut(false);
    } else if (!hasSession) { // USER_UPDATED, USER_DELETED, PASSWORD_RECOVERY, MFA_CHALLENGE_VERIFIED
        setPhase(AuthPhase::signedOut);
    }
}

// MARK: Bootstrap

QCoro::Task<> AuthManager::bootstrap()
{
    if (m_bootstrapTask.isValid())
        m_bootstrapTask.cancel();
    QPointer<AuthManager> self(this);
    const TaskHandle task = TaskHandle::start([self](CancelToken token) { return runBootstrap(self, token); });
    m_bootstrapTask = task;
    co_await task.waitForFinished();
}

QCoro::Task<> AuthManager::runBootstrap(QPointer<AuthManager> self, CancelToken token)
{
    if (!self || !self->m_client)
        co_return;
    self->setPhase(AuthPhase::bootstrapping);
    const QPointer<AuthClient> auth = self->m_client->auth();
    if (!self->m_session && !auth->currentSession()) {
        self->setPhase(AuthPhase::signedOut);
        co_return;
    }

    const AuthResult refreshed = co_await auth->refreshSession();
    if (!self || !auth)
        co_return;
    if (refreshed) {
        self->setSession(*refreshed);
        self->setCurrentUser(refreshed->user);
    } else if (self->refreshEndsSession(refreshed.error())) {
        co_await self->handleSignedOut(true);
        co_return;
    } else {
        // Offline or the service is struggling: the stored session stays, and the automatic
        // refresh or the next activation tries again.
        qCInfo(lcAccountAuth, "The session could not be refreshed now (%s); it is kept.",
               qUtf8Printable(message(refreshed.error().kind)));
        if (!self->m_session) {
            const auto held = auth->currentSession();
            self->setSession(held);
            self->setCurrentUser(held ? std::optional<AuthUser>(held->user) : std::nullopt);
        }
    }

    co_await self->loadProfile();
    if (!self)
        co_return;
    if (const Hook hook = self->onBootstrap) {
        co_await hook();
        if (!self)
            co_return;
    }
    if (token.isCancelled())
        co_return;
    self->markReady();
    self->startRecordPlatformSession();
    if (const auto ensureToken = self->m_services.ensureSkillBeaconToken)
        ensureToken(); // runs on by itself; nobody waits for it
}

bool AuthManager::refreshEndsSession(const BackendError &error) const
{
    // Only the service's refusal of the refresh token ends the session (the client has then
    // dropped it); a network failure, a time-out, 429 or 5xx leave it for the next try.
    if (error.kind == BackendErrorKind::Http && !error.isRetryable())
        return true;
    return m_client && !m_client->auth()->currentSession();
}

void AuthManager::markReady()
{
    setPhase(AuthPhase::ready);
    postPhaseChanged();
}

void AuthManager::startRecordPlatformSession()
{
    if (!m_client)
        return;
    // The outcome is not read: a failure is swallowed.
    const QJsonObject parameters{{QStringLiteral("p_platform"), QStringLiteral("macos")}};
    const TableQuery call = m_client->rpc(QStringLiteral("record_platform_session"), parameters);
    call.execute();
}

QCoro::Task<> AuthManager::refreshSession()
{
    if (m_phase != AuthPhase::ready || !m_session || !m_client)
        co_return;
    QPointer<AuthManager> self(this);
    const AuthResult refreshed = co_await m_client->auth()->refreshSession();
    if (!self)
        co_return;
    if (refreshed) {
        setSession(*refreshed);
        setCurrentUser(refreshed->user);
        co_await loadProfile();
    } else if (refreshEndsSession(refreshed.error())) {
        co_await handleSignedOut(true);
    } else {
        qCInfo(lcAccountAuth, "The session could not be refreshed now (%s); it is kept.",
               qUtf8Printable(message(refreshed.error().kind)));
    }
}

void AuthManager::applicationDidBecomeActive()
{
    refreshSession(); // runs on by itself; nobody waits for it
}

QCoro::Task<> AuthManager::handleSignedOut(bool signOutOfBackend)
{
    if (m_phase == AuthPhase::signedOut)
        co_return;
    QPointer<AuthManager> self(this);
    if (signOutOfBackend && m_client) {
        const auto ignored = co_await m_client->auth()->signOut();
        Q_UNUSED(ignored)
        if (!self)
            co_return;
    }
    m_bootstrapTask.cancel();
    m_bootstrapTask = {};
    resetToSignedOut();
    if (const auto clearAll = m_services.screenshotCacheClearAll) {
        co_await clearAll();
        if (!self)
            co_return;
    }
    if (m_services.storageImageCacheRemoveAll)
        m_services.storageImageCacheRemoveAll();
    if (const Hook hook = onSignedOut)
        co_await hook();
}

void AuthManager::resetToSignedOut()
{
    setSession(std::nullopt);
    setCurrentUser(std::nullopt);
    setUsername({});
    setDisplayName({});
    setAvatarURL({});
    setIsProfilePublic(false);
    setProfileLoadError({});
    setPhase(AuthPhase::signedOut);
    postPhaseChanged();
}

// MARK: Callbacks from the browser

bool AuthManager::handleOpenURL(const QString &urlText)
{
    const QUrl url(urlText);
    if (url.scheme() != QLatin1String("vorla") || url.host() != QLatin1String("auth-callback"))
        return false;
    if (m_socialSignIn->deliverCallback(urlText))
        return true;
    qCInfo(lcAccountAuth, "A sign-in callback arrived while no browser sign-in was waiting; it is ignored.");
    return false;
}

void AuthManager::handleLaunchArguments(const QStringList &arguments)
{
    for (const QString &argument : arguments)
        handleOpenURL(argument);
}

void AuthManager::cancelSocialSignIn()
{
    m_socialSignIn->cancelSocialSignIn();
}
