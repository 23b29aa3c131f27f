#include "AccountStepController.h"

#include "Analytics.h"
#include "AuthAnalytics.h"
#include "Clock.h"
#include "TextMetrics.h"
#include "TextRules.h"

#include <array>

namespace {

const QString emailProvider = QStringLiteral("email");

struct FailureRow
{
    std::array<const char *, 3> needles;
    const char *sentence;
};

// Tested in this order on the lower-cased failure text; the first row that matches wins.
const std::array<FailureRow, 7> failureRows{{
    {{"invalid login credentials"}, "We couldn’t sign you in. Check your email and password, or create an account if you’re new."},
    {{"email not confirmed"}, "Please confirm your email using the link in your inbox."},
    {{"already registered"}, "An account with this email already exists. Sign in instead."},
    {{"already been registered"}, "An account with this email already exists. Sign in instead."},
    {{"rate", "too many"}, "Too many attempts. Please wait a moment and try again."},
    {{"password"}, "Choose a stronger password with at least 8 characters."},
    {{"network", "offline", "connection"}, "Connection error. Check your internet and try again."},
}};

} // namespace

AccountStepController::AccountStepController(QObject *parent)
    : QObject(parent)
    , m_clock(Clock::system())
{
}

void AccountStepController::setIsPreview(bool preview)
{
    if (m_isPreview == preview)
        return;
    m_isPreview = preview;
    Q_EMIT changed();
}

void AccountStepController::setStartsWithSignIn(bool signIn)
{
    if (m_startsWithSignIn == signIn)
        return;
    m_startsWithSignIn = signIn;
    Q_EMIT changed();
}

void AccountStepController::setAuthManager(AuthManager *manager)
{
    if (m_authManager == manager)
        return;
    m_authManager = manager;
    Q_EMIT changed();
}

void AccountStepController::setClock(Clock *clock)
{
    m_clock = clock ? clock : Clock::system();
}

QString AccountStepController::modeName(Mode mode)
{
    return mode == Mode::signin ? QStringLiteral("signin") : QStringLiteral("signup");
}

void AccountStepController::setEmail(const QString &email)
{
    if (m_email == email)
        return;
    m_email = email;
    Q_EMIT changed();
}

void AccountStepController::setPassword(const QString &password)
{
    if (m_password == password)
        return;
    m_password = password;
    Q_EMIT changed();
}

void AccountStepController::setIsSocialBusy(bool busy)
{
    if (m_isSocialBusy == busy)
        return;
    m_isSocialBusy = busy;
    Q_EMIT changed();
}

void AccountStepController::setError(const QString &error)
{
    if (m_error == error)
        return;
    m_error = error;
    Q_EMIT changed();
}

void AccountStepController::setFocus(Field field)
{
    if (m_focus != field) {
        m_focus = field;
        Q_EMIT changed();
    }
    Q_EMIT focusRequested(field);
}

void AccountStepController::setEmailBusy(bool busy)
{
    if (m_isEmailBusy == busy)
        return;
    m_isEmailBusy = busy;
    Q_EMIT changed();
}

void AccountStepController::clearMessages()
{
    m_error.clear();
    m_notice.clear();
    m_showSignupAction = false;
    Q_EMIT changed();
    if (m_authManager)
        m_authManager->clearError();
}

QString AccountStepController::title() const
{
    return m_mode == Mode::signin ? QStringLiteral("Welcome back") : QStringLiteral("Sign up with email");
}

QString AccountStepController::primaryTitle() const
{
    if (m_isEmailBusy)
        return QStringLiteral("One moment…");
    if (!m_emailStep)
        return QStringLiteral("Continue");
    return m_mode == Mode::signin ? QStringLiteral("Sign in") : QStringLiteral("Create account");
}

QString AccountStepController::passwordPlaceholder() const
{
    return m_mode == Mode::signin ? QStringLiteral("Enter your password")
                                  : QStringLiteral("Create a password (8+ characters)");
}

QString AccountStepController::switchPrompt() const
{
    return m_mode == Mode::signin ? QStringLiteral("Don’t have an account?") : QStringLiteral("Already have an account?");
}

QString AccountStepController::switchTitle() const
{
    return m_mode == Mode::signin ? QStringLiteral("Sign up") : QStringLiteral("Sign in");
}

QString AccountStepController::failureSentence(const QString &failureText)
{
    const QString lower = failureText.toLower();
    for (const FailureRow &row : failureRows) {
        for (const char *needle : row.needles) {
            if (needle && lower.contains(QLatin1String(needle)))
                return QString::fromUtf8(row.sentence);
        }
    }
    return QStringLiteral("Unable to continue. Please try again.");
}

bool AccountStepController::isValidEmail(const QString &trimmedEmail)
{
    return trimmedEmail.contains(QLatin1Char('@')) && trimmedEmail.contains(QLatin1Char('.'));
}

void AccountStepController::track(AnalyticsEvent event, QVariantMap properties) const
{
    if (m_isPreview)
        return;
    properties.insert(QStringLiteral("mode"), modeName());
    Analytics::track(event, properties);
}

void AccountStepController::handleAppear()
{
    if (m_startsWithSignIn && m_mode != Mode::signin) {
        m_mode = Mode::signin;
        Q_EMIT changed();
    }
    setFocus(Field::email);
    if (!m_isPreview)
        AuthAnalytics::trackAuthViewed(modeName());
}

void AccountStepController::submit()
{
    if (m_isEmailBusy || m_isSocialBusy)
        return;
    clearMessages();
    const QString trimmed = TextRules::trimmedWhitespaceAndNewlines(m_email);
    if (!isValidEmail(trimmed)) {
        setError(QStringLiteral("Enter a valid email address."));
        setFocus(Field::email);
        return;
    }
    if (!m_emailStep) {
        track(AnalyticsEvent::authEmailEntered,
              {{QStringLiteral("provider"), emailProvider}, {QStringLiteral("auth_flow_version"), AuthAnalytics::flowVersion}});
        m_emailStep = true;
        Q_EMIT changed();
        setFocus(Field::password);
        return;
    }
    if (m_mode == Mode::signup && TextMetrics::graphemeCount(m_password) < minimumPasswordLength) {
        setError(QStringLiteral("Choose a stronger password with at least 8 characters."));
        setFocus(Field::password);
        return;
    }
    if (m_password.isEmpty()) {
        setFocus(Field::password);
        return;
    }
    runEmailAuth(trimmed, m_password);
}

QCoro::Task<> AccountStepController::runEmailAuth(QString email, QString password)
{
    const QPointer<AccountStepController> self(this);
    setEmailBusy(true);
    if (m_isPreview) {
        QCoro::Task<bool> pause = m_clock->sleep(previewPause, {}, ClockKind::Monotonic);
        co_await std::move(pause);
        if (!self)
            co_return;
        Q_EMIT authenticated();
    } else {
        const AuthAttempt attempt = AuthAnalytics::beginAuthAttempt(emailProvider, modeName());
        QCoro::Task<> running = m_mode == Mode::signin ? signInWithEmail(attempt, email, password)
                                                       : signUpWithEmail(attempt, email, password);
        co_await std::move(running);
    }
    if (self)
        setEmailBusy(false);
}

QCoro::Task<> AccountStepController::signInWithEmail(AuthAttempt attempt, QString email, QString password)
{
    const QPointer<AccountStepController> self(this);
    const QPointer<AuthManager> account = m_authManager;
    if (!account)
        co_return;
    QCoro::Task<> signingIn = account->signIn(email, password);
    co_await std::move(signingIn);
    if (!account)
        co_return;
    if (account->phase() == AuthManager::AuthPhase::ready) {
        AuthAnalytics::trackAuthCompleted(attempt, QLatin1String(passwordStage), false, account);
        if (self)
            Q_EMIT authenticated();
    } else if (self) {
        applyAuthFailure(attempt, account->error());
    } else {
        AuthAnalytics::trackAuthFailed(attempt, QLatin1String(passwordStage));
    }
}

QCoro::Task<> AccountStepController::signUpWithEmail(AuthAttempt attempt, QString email, QString password)
{
    const QPointer<AccountStepController> self(this);
    const QPointer<AuthManager> account = m_authManager;
    if (!account)
        co_return;
    QCoro::Task<std::optional<bool>> signingUp = account->signUp(email, password);
    const std::optional<bool> needsConfirmation = co_await std::move(signingUp);
    if (needsConfirmation == false) {
        AuthAnalytics::trackAuthCompleted(attempt, QLatin1String(passwordStage), true, account);
        if (self)
            Q_EMIT authenticated();
    } else if (needsConfirmation == true) {
        Analytics::track(AnalyticsEvent::authConfirmationShown, AuthAnalytics::authAttemptProperties(attempt));
        if (self) {
            m_notice = QStringLiteral("Check your inbox to confirm your email, then come back to Vorla.");
            Q_EMIT changed();
        }
    } else if (self) {
        applyAuthFailure(attempt, account ? account->error() : QString());
    } else {
        AuthAnalytics::trackAuthFailed(attempt, QLatin1String(passwordStage));
    }
}

void AccountStepController::applyAuthFailure(const AuthAttempt &attempt, const QString &failureText)
{
    AuthAnalytics::trackAuthFailed(attempt, QLatin1String(passwordStage));
    m_showSignupAction = m_mode == Mode::signin
                         && failureText.toLower().contains(QLatin1String("invalid login credentials"));
    m_error = failureSentence(failureText);
    Q_EMIT changed();
}

void AccountStepController::setMode(Mode mode)
{
    m_mode = mode;
    m_password.clear();
    clearMessages();
    if (!m_isPreview)
        AuthAnalytics::trackAuthViewed(modeName());
}

void AccountStepController::goBack()
{
    if (!m_emailStep) {
        Q_EMIT back();
        return;
    }
    m_emailStep = false;
    m_password.clear();
    clearMessages();
    setFocus(Field::email);
}
