#pragma once

#include "OnboardingServices.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QObject>
#include <QPointer>

namespace OnboardingTest {

using Phase = AuthManager::AuthPhase;
using Permission = OnboardingServices::ReminderPermission;

// Holds an answer back while it is closed; opening lets every waiting answer through.
class Gate : public QObject
{
    Q_OBJECT

public:
    bool closed = false;
    int waiting = 0;

    void open()
    {
        closed = false;
        Q_EMIT opened();
    }

Q_SIGNALS:
    void opened();
};

// The answer is read when it is given, after the gate: a test may change it meanwhile.
template<typename T>
QCoro::Task<T> through(QPointer<Gate> gate, const T *answer)
{
    if (gate && gate->closed) {
        ++gate->waiting;
        co_await qCoro(gate.data(), &Gate::opened);
        if (gate)
            --gate->waiting;
    }
    const T value = *answer;
    co_return value;
}

// Onboarding services answering from a script: the profile load, the identity it leaves, the
// activity check, the reminders, turning them on and the rating count, each behind a gate a
// test may close.
struct FakeOnboardingServices
{
    FakeOnboardingServices()
    {
        services.loadProfile = [this] {
            ++loads;
            return through(&loadGate, &loadSucceeds);
        };
        services.identity = [this] { return identity; };
        services.hasNoActivity = [this] {
            ++activityChecks;
            return through(&activityGate, &noActivity);
        };
        services.refreshReminders = [this] {
            ++reminderRefreshes;
            return through(&remindersGate, &reminders);
        };
        services.enableReminders = [this] {
            ++enables;
            return enabling(this);
        };
        services.fetchRatingCount = [this] {
            ++ratingCounts;
            return through(&ratingGate, &ratingCount);
        };
    }

    // Turning reminders on leaves the permission `afterEnable` (when set) for the next read.
    static QCoro::Task<> enabling(FakeOnboardingServices *self)
    {
        QCoro::Task<bool> waiting = through(&self->enableGate, &self->enableSucceeds);
        const bool done = co_await std::move(waiting);
        if (done && self->afterEnable)
            self->reminders = *self->afterEnable;
    }

    // A complete profile of someone who has used the service before.
    void returningUser()
    {
        identity = {QStringLiteral("ana"), QStringLiteral("Ana")};
        noActivity = false;
    }
    // A fresh e-mail sign-up: the temporary username, no display name.
    void newSignUp()
    {
        identity = {QStringLiteral("vorlar-1a2b3c"), QString()};
        noActivity = true;
    }

    OnboardingServices services;
    bool loadSucceeds = true;
    OnboardingServices::Identity identity{QStringLiteral("ana"), QStringLiteral("Ana")};
    bool noActivity = false;
    OnboardingServices::Reminders reminders;
    std::optional<qint64> ratingCount = 0;
    bool enableSucceeds = true;
    std::optional<OnboardingServices::Reminders> afterEnable;
    Gate loadGate;
    Gate activityGate;
    Gate remindersGate;
    Gate ratingGate;
    Gate enableGate;
    int loads = 0;
    int activityChecks = 0;
    int reminderRefreshes = 0;
    int ratingCounts = 0;
    int enables = 0;
};

} // namespace OnboardingTest
