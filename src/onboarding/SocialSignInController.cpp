#include "SocialSignInController.h"

#include "AuthAnalytics.h"
#include "Clock.h"
#include "ServiceText.h"

#include <cstdlib>

namespace {

std::optional<SocialProvider> providerNamed(const QString &name)
{
    if (name == QLatin1String("google"))
        return SocialProvider::google;
    if (name == QLatin1String("apple"))
        return SocialProvider::apple;
    return std::nullopt;
}

} // namespace

SocialSignInController::SocialSignInController(QObject *parent)
    : QObject(parent)
    , m_clock(Clock::system())
{
}

void SocialSignInController::setIsPreview(bool preview)
{
    if (m_isPreview == preview)
        return;
    m_isPreview = preview;
    Q_EMIT isPreviewChanged();
    Q_EMIT activeChanged();
}

void SocialSignInController::setMode(const QString &mode)
{
    if (m_mode == mode)
        return;
    m_mode = mode;
    Q_EMIT modeChanged();
}

void SocialSignInController::setAuthManager(AuthManager *manager)
{
    if (m_authManager == manager)
        return;
    m_authManager = manager;
    Q_EMIT authManagerChanged();
}

void SocialSignInController::setIsBusy(bool busy)
{
    if (m_isBusy == busy)
        return;
    m_isBusy = busy;
    Q_EMIT isBusyChanged();
}

void SocialSignInController::setActive(std::optional<SocialProvider> provider)
{
    if (m_active == provider)
        return;
    m_active = provider;
    Q_EMIT activeChanged();
}

void SocialSignInController::setClock(Clock *clock)
{
    m_clock = clock ? clock : Clock::system();
}

QString SocialSignInController::title(SocialProvider provider) const
{
    if (m_active == provider)
        return QStringLiteral("Connecting…");
    return QStringLiteral("Continue with ") + displayName(provider);
}

bool SocialSignInController::isNewAccount(const QString &createdAt, const QDateTime &now)
{
    const QDateTime created = QDateTime::fromString(createdAt, Qt::ISODateWithMs);
    return created.isValid() && std::llabs(created.secsTo(now)) < newAccountWindowSeconds;
}

void SocialSignInController::signIn(const QString &provider)
{
    if (const std::optional<SocialProvider> chosen = providerNamed(provider))
        run(*chosen);
}

void SocialSignInController::cancel()
{
    if (m_active && !m_isPreview && m_authManager)
        m_authManager->cancelSocialSignIn();
}

void SocialSignInController::finishAttempt()
{
    setIsBusy(false);
    setActive(std::nullopt);
}

QCoro::Task<> SocialSignInController::run(SocialProvider provider)
{
    // Nothing suspends before the busy flag is set: a second click finds it.
    if (m_isBusy)
        co_return;
    const QPointer<SocialSignInController> self(this);
    Q_EMIT error(QString());
    if (!self)
        co_return;
    if (m_authManager)
        m_authManager->clearError();
    setIsBusy(true);
    setActive(provider);
    Clock *clock = m_clock;

    if (m_isPreview) {
        QCoro::Task<bool> pause = clock->sleep(previewPause, {}, ClockKind::Monotonic);
        co_await std::move(pause);
        if (!self)
            co_return;
        Q_EMIT authenticated();
        if (self)
            finishAttempt();
        co_return;
    }

    const QPointer<AuthManager> account = m_authManager;
    const AuthAttempt attempt = AuthAnalytics::beginAuthAttempt(rawValue(provider), m_mode);
    bool signedIn = false;
    if (account) {
        QCoro::Task<bool> signingIn = account->signInWithProvider(provider);
        signedIn = co_await std::move(signingIn);
    }
    if (signedIn && account) {
        const std::optional<AuthUser> user = account->currentUser();
        const bool isNew = user && isNewAccount(user->createdAt, clock->now());
        AuthAnalytics::trackAuthCompleted(attempt, QStringLiteral("callback"), isNew, account);
        if (self)
            Q_EMIT authenticated();
    } else if (account && !account->error().isEmpty()) {
        const QString stage = account->socialFailureStage();
        if (self)
            Q_EMIT error(shownServiceText(account->error()));
        AuthAnalytics::trackAuthFailed(attempt, stage.isEmpty() ? QStringLiteral("provider_start") : stage);
    } else {
        AuthAnalytics::trackAuthFailed(attempt, QStringLiteral("cancelled"));
    }
    if (self)
        finishAttempt();
}
