#include "OnboardingFlowModel.h"

#include "Analytics.h"

namespace {

using Step = OnboardingStep::Step;
using Phase = AuthManager::AuthPhase;

bool isRoutingStep(Step step)
{
    return step == Step::welcome || step == Step::account;
}

QVariantMap stepViewedProperties(Step step, bool isNewAccount)
{
    return {{QStringLiteral("step"), OnboardingStep::index(step)},
            {QStringLiteral("step_name"), OnboardingStep::rawValue(step)},
            {QStringLiteral("step_count"), OnboardingStep::count},
            {QStringLiteral("flow_version"), QLatin1String(OnboardingFlowModel::flowVersion)},
            {QStringLiteral("new_account"), isNewAccount}};
}

} // namespace

OnboardingFlowModel::OnboardingFlowModel(QObject *parent)
    : QObject(parent)
{
}

QString OnboardingFlowModel::profileLoadFailedMessage()
{
    return QStringLiteral("We couldn’t load your profile. Check your connection and try again.");
}

// MARK: Properties

void OnboardingFlowModel::setIsPreview(bool isPreview)
{
    if (m_isPreview == isPreview)
        return;
    m_isPreview = isPreview;
    Q_EMIT isPreviewChanged();
}

void OnboardingFlowModel::setServices(OnboardingServices *services)
{
    if (m_services == services)
        return;
    if (m_services)
        disconnect(m_services, nullptr, this, nullptr);
    m_services = services;
    if (services)
        connect(services, &OnboardingServices::phaseChanged, this,
                [this] { handlePhaseChange(m_services->phase()); });
    Q_EMIT servicesChanged();
    if (m_started && !m_isPreview)
        followSession();
}

QVariantList OnboardingFlowModel::remainingList() const
{
    QVariantList list;
    for (const Step step : m_remaining)
        list.append(QVariant::fromValue(step));
    return list;
}

void OnboardingFlowModel::setCollection(const QVariant &collection)
{
    const QVariant value = collection.isValid() && !collection.isNull() ? collection : QVariant();
    if (m_collection == value)
        return;
    m_collection = value;
    Q_EMIT collectionChanged();
}

QString OnboardingFlowModel::collectionName() const
{
    return m_collection.toMap().value(QStringLiteral("name")).toString();
}

void OnboardingFlowModel::setSavedCount(int count)
{
    if (m_savedCount == count)
        return;
    m_savedCount = count;
    Q_EMIT savedCountChanged();
}

void OnboardingFlowModel::setRemaining(const QList<Step> &remaining)
{
    if (m_remaining == remaining)
        return;
    m_remaining = remaining;
    Q_EMIT remainingChanged();
}

void OnboardingFlowModel::setStartsWithSignIn(bool value)
{
    if (m_startsWithSignIn == value)
        return;
    m_startsWithSignIn = value;
    Q_EMIT startsWithSignInChanged();
}

void OnboardingFlowModel::setSignedInHere(bool value)
{
    if (m_signedInHere == value)
        return;
    m_signedInHere = value;
    Q_EMIT signedInHereChanged();
}

void OnboardingFlowModel::setIsNewAccount(bool value)
{
    if (m_isNewAccount == value)
        return;
    m_isNewAccount = value;
    Q_EMIT isNewAccountChanged();
}

void OnboardingFlowModel::setIsWaiting(bool value)
{
    if (m_isWaiting == value)
        return;
    m_isWaiting = value;
    Q_EMIT isWaitingChanged();
    Q_EMIT showsStepContentChanged();
}

void OnboardingFlowModel::setIsRouting(bool value)
{
    if (m_isRouting == value)
        return;
    m_isRouting = value;
    Q_EMIT isRoutingChanged();
}

void OnboardingFlowModel::setResolveError(const QString &error)
{
    if (m_resolveError == error)
        return;
    m_resolveError = error;
    Q_EMIT resolveErrorChanged();
    Q_EMIT showsStepContentChanged();
}

// MARK: Routing rules

bool OnboardingFlowModel::needsProfileStep(const OnboardingServices::Identity &identity)
{
    return identity.username.isEmpty() || identity.username.startsWith(QLatin1String(temporaryUsernamePrefix))
           || identity.displayName.trimmed().isEmpty();
}

QList<OnboardingStep::Step> OnboardingFlowModel::routeQueue(bool isNewAccount, bool needsProfile,
                                                           Reminders reminders, bool signedInHere)
{
    QList<Step> queue;
    // Without a notification service the step can only say so: once on this computer is enough.
    const bool saidUnavailable = reminders.permission == OnboardingServices::ReminderPermission::unavailable
                                 && reminders.answeredHere;
    if (isNewAccount) {
        if (needsProfile)
            queue.append(Step::profile);
        if (!reminders.ready() && !saidUnavailable)
            queue.append(Step::notifications);
        queue.append({Step::collect, Step::connect});
        return queue;
    }
    if (reminders.ready() || saidUnavailable)
        return queue;
    if (reminders.permission == OnboardingServices::ReminderPermission::notDetermined || signedInHere)
        queue.append(Step::notifications);
    return queue;
}

// MARK: Operations

void OnboardingFlowModel::start()
{
    if (m_started)
        return;
    m_started = true;
    if (m_isPreview) {
        setRemaining(OnboardingStep::stepsAfter(Step::welcome));
        return;
    }
    followSession();
}

void OnboardingFlowModel::followSession()
{
    if (!m_services || m_followsSession)
        return;
    m_followsSession = true;
    switch (m_services->phase()) {
    case Phase::ready:
        resolveRoute();
        break;
    case Phase::signedOut:
        trackStepViewed(m_step);
        break;
    case Phase::awaitingInitialSession:
    case Phase::bootstrapping:
        setIsWaiting(true);
        break;
    }
}

void OnboardingFlowModel::handlePhaseChange(AuthManager::AuthPhase phase)
{
    if (m_isPreview)
        return;
    if (phase == Phase::ready) {
        if (!isRoutingStep(m_step))
            return;
        setSignedInHere(true);
        resolveRoute();
        return;
    }
    if (phase != Phase::signedOut)
        return;
    // A routing pass still waiting belongs to the account that left: it stops at its next
    // step, and a new sign-in may route at once.
    ++m_signOutGeneration;
    m_activePass = 0;
    setIsRouting(false);
    setIsWaiting(false);
    setResolveError({});
    setCollection({});
    setRemaining({});
    setSignedInHere(false);
    moveTo(Step::welcome);
}

void OnboardingFlowModel::handleAuthenticated()
{
    if (m_isPreview) {
        selectStep(Step::profile);
        return;
    }
    setSignedInHere(true);
    resolveRoute();
}

void OnboardingFlowModel::retryRoute()
{
    resolveRoute();
}

QCoro::Task<> OnboardingFlowModel::resolveRoute()
{
    if (m_isPreview || !isRoutingStep(m_step) || m_isRouting || !m_services || m_services->phase() != Phase::ready)
        co_return;
    const QPointer<OnboardingFlowModel> self(this);
    const quint64 pass = ++m_lastPass;
    const quint64 generation = m_signOutGeneration;
    m_activePass = pass;
    setIsRouting(true);
    setIsWaiting(true);
    setResolveError({});

    const bool loaded = co_await m_services->loadProfile();
    if (!passContinues(self, pass, generation))
        co_return;
    if (!loaded) {
        setIsWaiting(false);
        setResolveError(profileLoadFailedMessage());
        endPass();
        co_return;
    }

    // passContinues vouches for m_services from here on.
    const bool needsProfile = needsProfileStep(m_services->identity());
    bool isNew = needsProfile;
    if (!needsProfile) {
        const bool noActivity = co_await m_services->hasNoActivity();
        if (!passContinues(self, pass, generation))
            co_return;
        isNew = noActivity;
    }

    const Reminders reminders = co_await m_services->refreshReminders();
    if (!passContinues(self, pass, generation))
        co_return;

    setIsNewAccount(isNew);
    setRemaining(routeQueue(isNew, needsProfile, reminders, m_signedInHere));
    setIsWaiting(false);
    advance();
    if (self && m_activePass == pass)
        endPass();
}

bool OnboardingFlowModel::passContinues(const QPointer<OnboardingFlowModel> &self, quint64 pass, quint64 generation)
{
    if (!self || m_activePass != pass)
        return false;
    if (m_services && generation == m_signOutGeneration && m_services->phase() == Phase::ready)
        return true;
    setIsWaiting(false);
    endPass();
    return false;
}

void OnboardingFlowModel::endPass()
{
    m_activePass = 0;
    setIsRouting(false);
}

void OnboardingFlowModel::advance()
{
    if (m_remaining.isEmpty()) {
        finish();
        return;
    }
    QList<Step> rest = m_remaining;
    const Step next = rest.takeFirst();
    setRemaining(rest);
    moveTo(next);
}

void OnboardingFlowModel::selectStep(OnboardingStep::Step target)
{
    setRemaining(OnboardingStep::stepsAfter(target));
    moveTo(target);
}

void OnboardingFlowModel::skipCollect()
{
    QList<Step> rest = m_remaining;
    rest.removeAll(Step::connect);
    setRemaining(rest);
    advance();
}

void OnboardingFlowModel::completeConnect()
{
    if (!m_isPreview)
        Analytics::track(AnalyticsEvent::collectOnboardingCompleted,
                         {{QStringLiteral("source"), QLatin1String(collectSource)},
                          {QStringLiteral("onboarding_version"), 1},
                          {QStringLiteral("saved_count"), m_savedCount},
                          {QStringLiteral("uploaded_count"), 0},
                          {QStringLiteral("annotated_design_count"), 0}});
    advance();
}

void OnboardingFlowModel::chooseEmail(bool startsWithSignIn)
{
    setStartsWithSignIn(startsWithSignIn);
    moveTo(Step::account);
}

void OnboardingFlowModel::backToWelcome()
{
    moveTo(Step::welcome);
}

void OnboardingFlowModel::backToCollect()
{
    QList<Step> rest = m_remaining;
    rest.prepend(Step::connect);
    setRemaining(rest);
    moveTo(Step::collect);
}

void OnboardingFlowModel::exitPreview()
{
    end(false);
}

// MARK: Steps and the end

void OnboardingFlowModel::moveTo(Step step)
{
    if (m_step == step)
        return;
    m_step = step;
    Q_EMIT stepChanged();
    trackStepViewed(step);
}

void OnboardingFlowModel::trackStepViewed(Step step)
{
    if (!m_isPreview)
        Analytics::track(AnalyticsEvent::onboardingStepViewed, stepViewedProperties(step, m_isNewAccount));
}

void OnboardingFlowModel::finish()
{
    if (m_finished)
        return;
    if (m_isPreview) {
        end(false);
        return;
    }
    Analytics::track(AnalyticsEvent::onboardingCompleted,
                     {{QStringLiteral("flow_version"), QLatin1String(flowVersion)},
                      {QStringLiteral("new_account"), m_isNewAccount},
                      {QStringLiteral("fresh_sign_in"), m_signedInHere}});
    if (m_isNewAccount)
        end(true);
    else if (m_signedInHere)
        finishAfterRatingCount();
    else
        end(false);
}

QCoro::Task<> OnboardingFlowModel::finishAfterRatingCount()
{
    m_finished = true; // the end is decided; the count only sets its value
    const QPointer<OnboardingFlowModel> self(this);
    const QPointer<OnboardingServices> services(m_services);
    if (!services) {
        Q_EMIT finished(false);
        co_return;
    }
    const std::optional<qint64> count = co_await services->fetchRatingCount();
    if (self)
        Q_EMIT finished(count.has_value() && *count == 0);
}

void OnboardingFlowModel::end(bool startFirstSession)
{
    if (m_finished)
        return;
    m_finished = true;
    Q_EMIT finished(startFirstSession);
}
