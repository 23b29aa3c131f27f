#pragma once

#include "AuthManager.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <qqmlintegration.h>

#include <functional>
#include <optional>

class OnboardingService;
class RatingService;

// What the onboarding flow asks of the rest of the application: the account's phase, profile
// and activity, the reminder permission and the number of the user's ratings. The application
// fills it from its own services (followAccount, countRatingsWith and a reminders function of
// the push service, which also turns reminders on); tests script every entry.
class OnboardingServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application provides the onboarding services")

public:
    // The desktop's notification authorization of the application.
    enum class ReminderPermission {
        notDetermined,
        denied,
        authorized,
        provisional,
        ephemeral,
        unavailable, // the desktop runs no notification service
    };
    Q_ENUM(ReminderPermission)

    struct Identity
    {
        QString username;
        QString displayName;
    };

    struct Reminders
    {
        ReminderPermission permission = ReminderPermission::notDetermined;
        bool hasOptedIn = false;
        // The user answered the reminders step on this computer.
        bool answeredHere = false;
        // Authorized and opted in: nothing to ask.
        bool ready() const { return permission == ReminderPermission::authorized && hasOptedIn; }
    };

    explicit OnboardingServices(QObject *parent = nullptr);

    AuthManager::AuthPhase phase() const { return m_phase; }
    void setPhase(AuthManager::AuthPhase phase);

    // Loads the signed-in user's profile; false when it could not be read.
    std::function<QCoro::Task<bool>()> loadProfile;
    // The username and display name as the last load left them.
    std::function<Identity()> identity;
    // True when the user has no designs and no saves; false also when the check failed.
    std::function<QCoro::Task<bool>()> hasNoActivity;
    // Re-reads the reminder permission and registration, then reports them.
    std::function<QCoro::Task<Reminders>()> refreshReminders;
    // Turns reminders on for the signed-in user: asks the desktop for permission when it has
    // not been decided, then stores and registers the opt-in. Failures stay with the push
    // service; the caller reads the permission again afterwards.
    std::function<QCoro::Task<>()> enableReminders;
    // The user answered the reminders step ("Turn on notifications" or "Not now").
    std::function<void()> rememberRemindersAnswered;
    // The number of the user's ratings; nothing when it could not be read.
    std::function<QCoro::Task<std::optional<qint64>>()> fetchRatingCount;

    // The starter designs and the first collection of the collect step (not owned; the
    // application's lives as long as the application).
    OnboardingService *starterDesigns = nullptr;

    // Takes the phase, the profile load, the identity and the activity check from `account`.
    void followAccount(AuthManager *account);
    // Counts the ratings with `ratings` (the process-wide rating service in the application).
    void countRatingsWith(RatingService *ratings);

Q_SIGNALS:
    void phaseChanged();

private:
    AuthManager::AuthPhase m_phase = AuthManager::AuthPhase::signedOut;
    QPointer<AuthManager> m_account;
};
