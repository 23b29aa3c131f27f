#include "AccountSettingsModel.h"

#include "AuthManager.h"
#include "Clock.h"
#include "ProfileURL.h"
#include "TextMetrics.h"
#include "TextTrim.h"
#include "UrlOpener.h"

#include <chrono>

using namespace std::chrono_literals;

namespace {

constexpr auto usernameCheckDelay = 400ms;
constexpr auto successLineTime = 3s;

} // namespace

AccountSettingsModel::AccountSettingsModel(UserDefaults *defaults, Clock *clock, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_clock(clock)
{
}

AccountSettingsModel::~AccountSettingsModel()
{
    m_usernameCheck.cancel();
}

void AccountSettingsModel::setAuthManager(AuthManager *auth)
{
    if (auth == m_auth)
        return;
    for (QMetaObject::Connection &connection : m_authConnections)
        disconnect(connection);
    m_auth = auth;
    if (auth) {
        m_authConnections[0] = connect(auth, &AuthManager::displayNameChanged, this, &AccountSettingsModel::accountChanged);
        m_authConnections[1] = connect(auth, &AuthManager::usernameChanged, this, &AccountSettingsModel::accountChanged);
        m_authConnections[2] = connect(auth, &AuthManager::isProfilePublicChanged, this, &AccountSettingsModel::accountChanged);
        m_authConnections[3] = connect(auth, &AuthManager::currentUserChanged, this, &AccountSettingsModel::accountChanged);
        m_authConnections[4] = connect(auth, &AuthManager::errorChanged, this, &AccountSettingsModel::linesChanged);
        // The current name is never looked up, so a change of it changes what the draft needs.
        m_authConnections[5] = connect(auth, &AuthManager::usernameChanged, this, &AccountSettingsModel::editorsChanged);
    }
    Q_EMIT accountChanged();
    Q_EMIT linesChanged();
}

// Display texts

QString AccountSettingsModel::displayNameValue() const
{
    return hasDisplayName() ? m_auth->displayName() : tr("Not set");
}

bool AccountSettingsModel::hasDisplayName() const
{
    return m_auth && !m_auth->displayName().isEmpty();
}

QString AccountSettingsModel::usernameValue() const
{
    return QStringLiteral("@") + (hasUsername() ? m_auth->username() : QStringLiteral("—"));
}

bool AccountSettingsModel::hasUsername() const
{
    return m_auth && !m_auth->username().isEmpty();
}

bool AccountSettingsModel::isProfilePublic() const
{
    return m_auth && m_auth->isProfilePublic();
}

QUrl AccountSettingsModel::profileURL() const
{
    return hasUsername() ? ProfileURL::forUsername(m_auth->username()) : QUrl();
}

QString AccountSettingsModel::profileAddress() const
{
    return ProfileURL::shownAddress(profileURL());
}

QString AccountSettingsModel::emailValue() const
{
    const QString email = m_auth ? m_auth->email() : QString();
    return email.isEmpty() ? tr("Not signed in") : email;
}

QString AccountSettingsModel::errorLine() const
{
    const QString text = !m_error.isEmpty() ? m_error : m_auth ? m_auth->error() : QString();
    if (TextMetrics::graphemeCount(text) <= errorLineLimit)
        return text;
    return TextMetrics::leftGraphemes(text, errorLineLimit) + QStringLiteral("…");
}

// Drafts and the rules of their Save buttons

void AccountSettingsModel::setDraftDisplayName(const QString &text)
{
    if (text == m_draftDisplayName)
        return;
    m_draftDisplayName = text;
    Q_EMIT editorsChanged();
}

void AccountSettingsModel::setDraftUsername(const QString &text)
{
    if (text == m_draftUsername)
        return;
    m_draftUsername = text;
    if (m_editingUsername)
        restartUsernameCheck();
    Q_EMIT editorsChanged();
}

QString AccountSettingsModel::usernameCandidate(const QString &text)
{
    return TextTrim::spacesAndTabs(text.toLower());
}

AccountSettingsModel::UsernameMark AccountSettingsModel::usernameMark() const
{
    if (m_availability == UsernameAvailability::available)
        return UsernameMark::Available;
    if (m_availability == UsernameAvailability::taken)
        return UsernameMark::Taken;
    return UsernameMark::None;
}

bool AccountSettingsModel::usernameSaveEnabled() const
{
    // After a failed lookup the service decides when the name is saved.
    return !m_draftUsername.isEmpty() && m_availability.has_value()
           && *m_availability != UsernameAvailability::taken;
}

void AccountSettingsModel::setDraftEmail(const QString &text)
{
    if (text == m_draftEmail)
        return;
    m_draftEmail = text;
    Q_EMIT editorsChanged();
}

bool AccountSettingsModel::emailSaveEnabled() const
{
    return m_draftEmail.contains(QLatin1Char('@'));
}

void AccountSettingsModel::setDraftPassword(const QString &text)
{
    if (text == m_draftPassword)
        return;
    m_draftPassword = text;
    Q_EMIT editorsChanged();
}

void AccountSettingsModel::setDraftPasswordConfirm(const QString &text)
{
    if (text == m_draftPasswordConfirm)
        return;
    m_draftPasswordConfirm = text;
    Q_EMIT editorsChanged();
}

bool AccountSettingsModel::passwordMismatch() const
{
    return !m_draftPasswordConfirm.isEmpty() && m_draftPasswordConfirm != m_draftPassword;
}

bool AccountSettingsModel::passwordTooShort() const
{
    return !m_draftPassword.isEmpty() && TextMetrics::graphemeCount(m_draftPassword) < minimumPasswordLength;
}

bool AccountSettingsModel::passwordSaveEnabled() const
{
    return TextMetrics::graphemeCount(m_draftPassword) >= minimumPasswordLength && !passwordMismatch();
}

// Editors

void AccountSettingsModel::openEditor(bool &flag)
{
    flag = true;
    m_success.clear();
    m_error.clear();
    if (m_auth)
        m_auth->clearError();
    Q_EMIT editorsChanged();
    Q_EMIT linesChanged();
}

void AccountSettingsModel::editDisplayName()
{
    m_draftDisplayName = m_auth ? m_auth->displayName() : QString();
    openEditor(m_editingDisplayName);
}

void AccountSettingsModel::cancelDisplayName()
{
    m_editingDisplayName = false;
    Q_EMIT editorsChanged();
}

void AccountSettingsModel::editUsername()
{
    // The current name is not looked up when the editor appears.
    m_draftUsername = m_auth ? m_auth->username() : QString();
    openEditor(m_editingUsername);
}

void AccountSettingsModel::cancelUsername()
{
    m_editingUsername = false;
    cancelUsernameCheck();
    setAvailability(std::nullopt);
    Q_EMIT editorsChanged();
}

void AccountSettingsModel::editEmail()
{
    m_draftEmail = m_auth ? m_auth->email() : QString();
    openEditor(m_editingEmail);
}

void AccountSettingsModel::cancelEmail()
{
    m_editingEmail = false;
    Q_EMIT editorsChanged();
}

void AccountSettingsModel::changePassword()
{
    m_draftPassword.clear();
    m_draftPasswordConfirm.clear();
    openEditor(m_editingPassword);
}

void AccountSettingsModel::cancelPassword()
{
    m_editingPassword = false;
    m_draftPassword.clear();
    m_draftPasswordConfirm.clear();
    Q_EMIT editorsChanged();
}

// Saves

void AccountSettingsModel::beginSave()
{
    m_success.clear();
    m_error.clear();
    m_auth->clearError();
    Q_EMIT linesChanged();
}

void AccountSettingsModel::saveDisplayName()
{
    if (!m_auth)
        return;
    beginSave();
    runSave(this, m_auth->updateDisplayName(m_draftDisplayName), Save::displayName, false);
}

void AccountSettingsModel::saveUsername()
{
    if (!m_auth || !usernameSaveEnabled())
        return;
    beginSave();
    runSave(this, m_auth->updateUsername(usernameCandidate(m_draftUsername)), Save::username, false);
}

void AccountSettingsModel::setProfilePublic(bool isPublic)
{
    if (!m_auth)
        return;
    beginSave();
    runSave(this, m_auth->setProfilePublic(isPublic), Save::profilePublic, isPublic);
    // The switch shows the account's value: it moves only once the change is saved.
    Q_EMIT accountChanged();
}

void AccountSettingsModel::saveEmail()
{
    if (!m_auth || !emailSaveEnabled())
        return;
    beginSave();
    runSave(this, m_auth->updateEmail(m_draftEmail), Save::email, false);
}

void AccountSettingsModel::savePassword()
{
    if (!m_auth || !passwordSaveEnabled())
        return;
    beginSave();
    runSave(this, m_auth->updatePassword(m_draftPassword), Save::password, false);
}

QCoro::Task<> AccountSettingsModel::runSave(QPointer<AccountSettingsModel> model, QCoro::Task<bool> operation,
                                            Save save, bool isPublic)
{
    const bool done = co_await std::move(operation);
    if (model)
        model->finishSave(done, save, isPublic);
}

void AccountSettingsModel::finishSave(bool done, Save save, bool isPublic)
{
    if (done) {
        closeEditorAfter(save);
        m_success = successText(save, isPublic);
        clearSuccessLater(this, m_clock); // runs on by itself
    } else {
        m_error = m_auth ? m_auth->error() : QString();
    }
    Q_EMIT editorsChanged();
    Q_EMIT linesChanged();
}

void AccountSettingsModel::closeEditorAfter(Save save)
{
    switch (save) {
    case Save::displayName:
        m_editingDisplayName = false;
        break;
    case Save::username:
        m_editingUsername = false;
        cancelUsernameCheck();
        m_availability.reset();
        break;
    case Save::profilePublic:
        break;
    case Save::email:
        m_editingEmail = false;
        break;
    case Save::password:
        m_editingPassword = false;
        m_draftPassword.clear();
        m_draftPasswordConfirm.clear();
        break;
    }
}

QString AccountSettingsModel::successText(Save save, bool isPublic)
{
    switch (save) {
    case Save::displayName:
        return tr("Display name updated");
    case Save::username:
        return tr("Username updated");
    case Save::profilePublic:
        return isPublic ? tr("Profile is now public") : tr("Profile is now private");
    case Save::email:
        return tr("Confirmation sent — check your inbox");
    case Save::password:
        return tr("Password updated");
    }
    return {};
}

QCoro::Task<> AccountSettingsModel::clearSuccessLater(QPointer<AccountSettingsModel> model, Clock *clock)
{
    // Clears whatever success is shown then, a later one too.
    QCoro::Task<bool> waiting = clock->sleep(successLineTime);
    co_await std::move(waiting);
    if (!model || model->m_success.isEmpty())
        co_return;
    model->m_success.clear();
    Q_EMIT model->linesChanged();
}

// Username lookup

void AccountSettingsModel::restartUsernameCheck()
{
    cancelUsernameCheck();
    m_availability.reset();
    const QString candidate = usernameCandidate(m_draftUsername);
    if (TextMetrics::graphemeCount(candidate) < minimumUsernameLength)
        return;
    if (m_auth && !m_auth->username().isEmpty() && m_auth->username().toLower() == candidate)
        return;
    m_usernameCheck = TaskHandle::start(
        [model = QPointer(this), auth = m_auth, clock = m_clock, candidate](CancelToken token) {
            return checkUsername(model, auth, clock, candidate, token);
        });
}

void AccountSettingsModel::cancelUsernameCheck()
{
    m_usernameCheck.cancel();
    m_usernameCheck = {};
}

QCoro::Task<> AccountSettingsModel::checkUsername(QPointer<AccountSettingsModel> model, QPointer<AuthManager> auth,
                                                  Clock *clock, QString candidate, CancelToken token)
{
    QCoro::Task<bool> pause = clock->sleep(usernameCheckDelay, token);
    co_await std::move(pause);
    if (token.isCancelled() || !auth)
        co_return;
    QCoro::Task<UsernameAvailability> asking = auth->isUsernameAvailable(candidate);
    const UsernameAvailability answer = co_await std::move(asking);
    if (token.isCancelled() || !model)
        co_return;
    // Only an answer for the name in the field counts.
    if (!model->m_editingUsername || usernameCandidate(model->m_draftUsername) != candidate)
        co_return;
    model->setAvailability(answer);
}

void AccountSettingsModel::setAvailability(std::optional<UsernameAvailability> availability)
{
    if (availability == m_availability)
        return;
    m_availability = availability;
    Q_EMIT editorsChanged();
}

// Leaving

void AccountSettingsModel::openProfile() const
{
    const QUrl url = profileURL();
    if (url.isValid())
        UrlOpener::shared()->open(url);
}

void AccountSettingsModel::signOut()
{
    SettingsSignOut::run({m_auth, m_windows, m_defaults, true}); // runs on by itself
}
