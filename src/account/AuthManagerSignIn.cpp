// AuthManager: e-mail sign-up and sign-in, browser sign-in and sign-out.
#include "AuthManager.h"

#include "BackendClient.h"
#include "SocialSignIn.h"
#include "SocialSignInMessage.h"

#include <QUuid>

namespace {

constexpr std::chrono::milliseconds bootstrapPollInterval{50};

// "vorlar-" and 12 lowercase hexadecimal digits of a new random UUID.
QString temporaryUsername()
{
    const QString hex = QUuid::createUuid().toString(QUuid::WithoutBraces).remove(QLatin1Char('-')).left(12).toLower();
    return QLatin1String(ProfileIdentity::temporaryUsernamePrefix) + hex;
}

} // namespace

QCoro::Task<> AuthManager::awaitBootstrapOutcome()
{
    if (m_phase == AuthPhase::ready)
        co_return;
    QPointer<AuthManager> self(this);
    if (m_phase != AuthPhase::bootstrapping) {
        co_await bootstrap();
        if (!self)
            co_return;
    }
    Clock *clock = m_clock;
    while (self && m_phase == AuthPhase::bootstrapping)
        co_await clock->sleep(bootstrapPollInterval, CancelToken(), ClockKind::Monotonic);
}

QCoro::Task<std::optional<bool>> AuthManager::signUp(QString email, QString password)
{
    setError({});
    if (!m_client)
        co_return std::nullopt;
    QPointer<AuthManager> self(this);
    const QJsonObject metadata{{QStringLiteral("username"), temporaryUsername()},
                               {QStringLiteral("signup_platform"), QStringLiteral("macos")},
                               {QStringLiteral("signup_method"), QStringLiteral("email")}};
    const auto answer = co_await m_client->auth()->signUp(email, password, metadata);
    if (!self)
        co_return std::nullopt;
    if (!answer) {
        setError(answer.error().message);
        co_return std::nullopt;
    }
    if (!answer->session)
        co_return true; // the address must be confirmed first
    setSession(answer->session);
    setCurrentUser(answer->session->user);
    co_await awaitBootstrapOutcome();
    if (!self || m_phase != AuthPhase::ready)
        co_return std::nullopt;
    co_return false;
}

QCoro::Task<> AuthManager::signIn(QString email, QString password)
{
    setError({});
    if (!m_client)
        co_return;
    QPointer<AuthManager> self(this);
    const AuthResult session = co_await m_client->auth()->signIn(email, password);
    if (!self)
        co_return;
    if (!session) {
        setError(session.error().message);
        co_return;
    }
    setSession(*session);
    setCurrentUser(session->user);
    co_await awaitBootstrapOutcome();
}

QCoro::Task<bool> AuthManager::signInWithProvider(SocialProvider provider)
{
    setError({});
    setSocialFailureStage({});
    QPointer<AuthManager> self(this);
    const auto flow = m_flow; // outlives the store should it go while the flow runs
    const QPointer<SocialSignIn> socialSignIn = m_socialSignIn;
    SocialSignInFlow::Operation operation = [socialSignIn, provider](CancelToken token) {
        return socialSignIn->runSocialSignIn(provider, token);
    };
    const auto result = co_await flow->run(std::move(operation));
    if (!self)
        co_return false;
    if (!result) {
        setError(socialSignInMessage(result.error(), provider));
        if (const auto *error = std::get_if<SocialSignInError>(&result.error())) {
            if (const auto *failure = std::get_if<SocialAuthFailure>(error))
                setSocialFailureStage(socialFailureStageName(failure->stage));
        }
        co_return false;
    }
    setSession(*result);
    setCurrentUser(result->user);
    co_await awaitBootstrapOutcome();
    co_return self && m_phase == AuthPhase::ready;
}

QCoro::Task<> AuthManager::signOut()
{
    QPointer<AuthManager> self(this);
    const auto flow = m_flow;
    // Built as a local: g++ 12 destroys a temporary handed to a coroutine twice.
    std::function<void()> endBrowserWindow = [self] {
        if (self)
            self->cancelSocialSignIn();
    };
    co_await flow->stop(std::move(endBrowserWindow));
    if (!self || !m_client)
        co_return;
    if (const Hook hook = m_beforeSignOut) {
        co_await hook();
        if (!self)
            co_return;
    }
    // The client forgets the stored session before it asks the service, so nothing of the
    // session is left on disk even when the service cannot be reached.
    const auto signedOut = co_await m_client->auth()->signOut();
    if (!self || signedOut)
        co_return;
    setError(signedOut.error().message);
    co_await handleSignedOut(false);
}
