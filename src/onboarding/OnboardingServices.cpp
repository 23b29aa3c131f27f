#include "OnboardingServices.h"

#include "RatingService.h"

namespace {

QCoro::Task<bool> loadProfileOf(QPointer<AuthManager> account)
{
    if (!account)
        co_return false;
    const bool loaded = co_await account->loadProfile();
    co_return loaded;
}

QCoro::Task<bool> hasNoActivityOf(QPointer<AuthManager> account)
{
    if (!account)
        co_return false;
    const bool none = co_await account->hasNoActivity();
    co_return none;
}

QCoro::Task<std::optional<qint64>> ratingCountOf(RatingService *ratings)
{
    const RatingService::Result<qint64> count = co_await ratings->fetchRatingCount();
    if (!count)
        co_return std::nullopt;
    co_return *count;
}

} // namespace

OnboardingServices::OnboardingServices(QObject *parent)
    : QObject(parent)
{
    loadProfile = [] { return loadProfileOf(nullptr); };
    identity = [] { return Identity{}; };
    hasNoActivity = [] { return hasNoActivityOf(nullptr); };
    refreshReminders = []() -> QCoro::Task<Reminders> { co_return Reminders{}; };
    enableReminders = []() -> QCoro::Task<> { co_return; };
    fetchRatingCount = []() -> QCoro::Task<std::optional<qint64>> { co_return std::nullopt; };
}

void OnboardingServices::setPhase(AuthManager::AuthPhase phase)
{
    if (m_phase == phase)
        return;
    m_phase = phase;
    Q_EMIT phaseChanged();
}

void OnboardingServices::followAccount(AuthManager *account)
{
    if (m_account)
        disconnect(m_account, nullptr, this, nullptr);
    m_account = account;
    const QPointer<AuthManager> followed(account);
    loadProfile = [followed] { return loadProfileOf(followed); };
    hasNoActivity = [followed] { return hasNoActivityOf(followed); };
    identity = [followed] {
        return followed ? Identity{followed->username(), followed->displayName()} : Identity{};
    };
    if (!account)
        return;
    setPhase(account->phase());
    connect(account, &AuthManager::phaseChanged, this, [this] {
        if (m_account)
            setPhase(m_account->phase());
    });
}

void OnboardingServices::countRatingsWith(RatingService *ratings)
{
    fetchRatingCount = [ratings] { return ratingCountOf(ratings); };
}
