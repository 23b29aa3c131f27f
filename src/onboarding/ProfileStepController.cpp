#include "ProfileStepController.h"

#include "Analytics.h"
#include "Clock.h"
#include "ProfileURL.h"
#include "ServiceEndpoints.h"
#include "ServiceText.h"
#include "TextMetrics.h"
#include "TextRules.h"
#include "TextTrim.h"

namespace {

const QString takenSentence = QStringLiteral("That username is taken. Try another one.");

// The first of the metadata members that holds a text with more than white space, untrimmed.
QString metadataName(const QJsonObject &metadata)
{
    for (const QString &key : {QStringLiteral("full_name"), QStringLiteral("name")}) {
        const QJsonValue value = metadata.value(key);
        if (value.isString() && !TextRules::trimmedWhitespaceAndNewlines(value.toString()).isEmpty())
            return value.toString();
    }
    return {};
}

} // namespace

ProfileStepController::ProfileStepController(QObject *parent)
    : QObject(parent)
    , m_clock(Clock::system())
    , m_webHost(ServiceEndpoints::current().webHost)
{
}

ProfileStepController::~ProfileStepController()
{
    m_availabilityTask.cancel();
}

void ProfileStepController::setIsPreview(bool preview)
{
    if (m_isPreview == preview)
        return;
    m_isPreview = preview;
    Q_EMIT changed();
}

void ProfileStepController::setAuthManager(AuthManager *manager)
{
    if (m_authManager == manager)
        return;
    m_authManager = manager;
    Q_EMIT changed();
}

void ProfileStepController::setClock(Clock *clock)
{
    m_clock = clock ? clock : Clock::system();
}

void ProfileStepController::setWebHost(const QUrl &host)
{
    m_webHost = host;
    Q_EMIT changed();
}

void ProfileStepController::setUsername(const QString &text)
{
    if (m_username == text)
        return;
    const QString normalised = TextMetrics::leftGraphemes(text.toLower(), usernameLimit);
    m_username = normalised;
    m_errors.username.reset();
    Q_EMIT changed();
    scheduleAvailabilityCheck(normalised);
}

void ProfileStepController::setDisplayName(const QString &text)
{
    const QString cut = TextMetrics::leftGraphemes(text, ProfileIdentity::displayNameLimit);
    if (m_displayName == cut && text == cut)
        return;
    m_displayName = cut;
    m_errors.displayName.reset();
    Q_EMIT changed();
}

void ProfileStepController::setFocus(Field field)
{
    if (m_focus != field) {
        m_focus = field;
        Q_EMIT changed();
    }
    Q_EMIT focusRequested(field);
}

void ProfileStepController::setAvailability(Availability availability)
{
    if (m_availability == availability)
        return;
    m_availability = availability;
    Q_EMIT changed();
}

bool ProfileStepController::usernameHasError() const
{
    return m_errors.username.has_value() || m_availability == Availability::taken;
}

QString ProfileStepController::usernameNote() const
{
    if (m_errors.username)
        return *m_errors.username;
    if (m_availability == Availability::taken)
        return takenSentence;
    if (m_username.isEmpty())
        return QStringLiteral("Your unique name on Vorla. 3–20 letters, numbers, or hyphens.");
    // The very address the profile's links open and copy, scheme and port included.
    return QStringLiteral("Your profile: ") + ProfileURL::forUsername(m_username, m_webHost).toString();
}

QString ProfileStepController::displayNameNote() const
{
    return m_errors.displayName.value_or(QStringLiteral("The name people see on your profile. You can change it later."));
}

QString ProfileStepController::primaryTitle() const
{
    return m_isSaving ? QStringLiteral("Saving…") : QStringLiteral("Save and continue");
}

QString ProfileStepController::signedInEmail() const
{
    return m_isPreview || !m_authManager ? QString() : m_authManager->email();
}

QString ProfileStepController::signupMethod() const
{
    const std::optional<AuthUser> user = m_authManager ? m_authManager->currentUser() : std::nullopt;
    const QString provider = user ? user->appMetadata.value(QStringLiteral("provider")).toString() : QString();
    if (provider == QLatin1String("email") || provider == QLatin1String("google") || provider == QLatin1String("apple"))
        return provider;
    return QStringLiteral("unknown");
}

void ProfileStepController::track(AnalyticsEvent event, QVariantMap properties) const
{
    if (m_isPreview)
        return;
    properties.insert(QStringLiteral("signup_method"), signupMethod());
    Analytics::track(event, properties);
}

void ProfileStepController::prefill()
{
    if (m_isPreview || !m_authManager)
        return;
    const QString stored = m_authManager->username();
    if (!stored.isEmpty() && !stored.startsWith(QLatin1String(ProfileIdentity::temporaryUsernamePrefix)))
        setUsername(stored);
    QString name = m_authManager->displayName();
    if (name.isEmpty() && m_authManager->currentUser())
        name = metadataName(m_authManager->currentUser()->userMetadata);
    setDisplayName(name);
}

void ProfileStepController::appear()
{
    prefill();
    setFocus(m_username.isEmpty() ? Field::username : Field::displayName);
    track(AnalyticsEvent::onboardingIdentityViewed);
}

void ProfileStepController::disappear()
{
    m_availabilityTask.cancel();
}

void ProfileStepController::scheduleAvailabilityCheck(const QString &name)
{
    m_availabilityTask.cancel();
    m_availabilityTask = TaskHandle();
    if (!ProfileIdentity::validate(name, QStringLiteral("x")).isAcceptable()) {
        setAvailability(Availability::unknown);
        return;
    }
    if (!m_isPreview && m_authManager && m_authManager->username() == name) {
        setAvailability(Availability::available);
        return;
    }
    setAvailability(Availability::checking);
    m_availabilityTask = TaskHandle::start([this, name](CancelToken token) {
        return checkAvailability(name, token);
    });
}

QCoro::Task<> ProfileStepController::checkAvailability(QString name, CancelToken token)
{
    const QPointer<ProfileStepController> self(this);
    QCoro::Task<bool> pause = m_clock->sleep(availabilityPause, token, ClockKind::Monotonic);
    co_await std::move(pause);
    if (!self || token.isCancelled() || !m_authManager)
        co_return;
    QCoro::Task<UsernameAvailability> asking = m_authManager->isUsernameAvailable(name);
    const UsernameAvailability answer = co_await std::move(asking);
    // An answer for a name that is no longer in the field is dropped.
    if (!self || token.isCancelled() || m_username != name)
        co_return;
    switch (answer) {
    case UsernameAvailability::available: setAvailability(Availability::available); break;
    case UsernameAvailability::taken: setAvailability(Availability::taken); break;
    // No answer to rely on: saving goes on and the service's duplicate check decides.
    case UsernameAvailability::failed: setAvailability(Availability::unknown); break;
    }
}

void ProfileStepController::save()
{
    if (m_isSaving)
        return;
    runSave();
}

QCoro::Task<> ProfileStepController::runSave()
{
    if (m_isSaving)
        co_return;
    m_error.clear();
    const QString normalised = TextTrim::spacesAndTabs(m_username).toLower();
    m_errors = ProfileIdentity::validate(normalised, m_displayName);
    Q_EMIT changed();
    if (!m_errors.isAcceptable() || m_availability == Availability::taken) {
        track(AnalyticsEvent::onboardingIdentityFailed, {{QStringLiteral("stage"), QStringLiteral("validation")}});
        setFocus(m_errors.username || m_availability == Availability::taken ? Field::username : Field::displayName);
        co_return;
    }
    const QPointer<ProfileStepController> self(this);
    m_isSaving = true;
    Q_EMIT changed();
    if (m_isPreview) {
        QCoro::Task<bool> pause = m_clock->sleep(previewPause, {}, ClockKind::Monotonic);
        co_await std::move(pause);
        if (self)
            Q_EMIT complete();
    } else {
        QCoro::Task<> saving = saveLive();
        co_await std::move(saving);
    }
    if (self) {
        m_isSaving = false;
        Q_EMIT changed();
    }
}

QCoro::Task<> ProfileStepController::saveLive()
{
    const QPointer<ProfileStepController> self(this);
    const QPointer<AuthManager> account = m_authManager;
    const QString method = signupMethod();
    const QVariantMap methodProperty{{QStringLiteral("signup_method"), method}};
    const QVariantMap saveFailure{{QStringLiteral("signup_method"), method}, {QStringLiteral("stage"), QStringLiteral("save")}};
    Analytics::track(AnalyticsEvent::onboardingIdentitySubmitted, methodProperty);
    IdentitySaveOutcome outcome = IdentitySaveOutcome::failed(QStringLiteral("Your session expired. Sign in again, then finish your profile."));
    if (account) {
        QCoro::Task<IdentitySaveOutcome> saving = account->saveIdentity(m_username, m_displayName);
        outcome = co_await std::move(saving);
    }
    if (outcome.kind == IdentitySaveOutcome::Kind::saved) {
        Analytics::track(AnalyticsEvent::onboardingIdentityCompleted, methodProperty);
        if (self)
            Q_EMIT complete();
        co_return;
    }
    Analytics::track(AnalyticsEvent::onboardingIdentityFailed, saveFailure);
    if (!self)
        co_return;
    if (outcome.kind == IdentitySaveOutcome::Kind::invalid) {
        m_errors = outcome.errors;
        Q_EMIT changed();
        if (m_errors.username) {
            setAvailability(Availability::taken);
            setFocus(Field::username);
        }
        co_return;
    }
    m_error = shownServiceText(outcome.message);
    Q_EMIT changed();
}

void ProfileStepController::useAnotherAccount()
{
    if (m_authManager && !m_isSaving)
        m_authManager->signOut();
}
