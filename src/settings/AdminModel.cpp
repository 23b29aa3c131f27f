#include "AdminModel.h"

#include "AlertPresenter.h"
#include "OpenAIKeyModel.h"

#include <QUuid>

AdminModel::AdminModel(UserDefaults *defaults, OpenAIKeyModel *key, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_key(key)
{
    connect(key, &OpenAIKeyModel::changed, this, &AdminModel::stateLinesChanged);
}

void AdminModel::setAlerts(AlertPresenter *alerts)
{
    m_alerts = alerts;
}

void AdminModel::follow(QMetaObject::Connection &connection, QObject *source, const char *signal)
{
    disconnect(connection);
    if (source)
        connection = connect(source, signal, this, SIGNAL(stateLinesChanged()));
    Q_EMIT stateLinesChanged();
}

void AdminModel::setAuthManager(AuthManager *auth)
{
    m_auth = auth;
    follow(m_authConnection, auth, SIGNAL(currentUserChanged()));
}

void AdminModel::setCloudSync(CloudSyncService *cloudSync)
{
    m_cloudSync = cloudSync;
    follow(m_syncConnection, cloudSync, SIGNAL(stateChanged()));
}

void AdminModel::setSimulateLowSamples(bool simulate)
{
    if (simulate == m_simulateLowSamples)
        return;
    m_simulateLowSamples = simulate;
    if (m_flags)
        m_flags->setAdminSimulateLowSamples(simulate);
    Q_EMIT simulateLowSamplesChanged();
}

void AdminModel::appear()
{
    const bool simulate = m_flags && m_flags->adminSimulateLowSamples();
    if (simulate == m_simulateLowSamples)
        return;
    m_simulateLowSamples = simulate;
    Q_EMIT simulateLowSamplesChanged();
}

QString AdminModel::syncStateText(const CloudSyncState &state)
{
    switch (state.kind) {
    case CloudSyncState::idle:
        return QStringLiteral("idle");
    case CloudSyncState::syncing:
        return QStringLiteral("syncing");
    case CloudSyncState::disabled:
        return QStringLiteral("disabled");
    case CloudSyncState::error:
        return QStringLiteral("error(\"%1\")").arg(state.message);
    }
    return {};
}

QString AdminModel::syncStateLine() const
{
    const CloudSyncState state = m_cloudSync ? m_cloudSync->state() : CloudSyncState{CloudSyncState::disabled, {}};
    return QStringLiteral("sync_state: ") + syncStateText(state);
}

QString AdminModel::apiKeyLine() const
{
    return QStringLiteral("api_key: ") + (m_key->hasSavedKey() ? QStringLiteral("set") : QStringLiteral("empty"));
}

QString AdminModel::userIdLine() const
{
    const QString id = m_auth ? m_auth->userId() : QString();
    return QStringLiteral("user_id: ") + (id.isEmpty() ? QStringLiteral("nil") : AuthManager::canonicalUserId(id));
}

void AdminModel::startPreview()
{
    if (!m_onboarding)
        return;
    m_onboarding->setMode(OnboardingController::Mode::preview);
    m_onboarding->setRunID(QUuid::createUuid());
    if (m_windows)
        m_windows->openWindow(QLatin1String(WindowRouter::onboardingWindow));
}

void AdminModel::signOutAndStart()
{
    confirmSignOut(m_alerts, {m_auth, m_windows, m_defaults, false}); // runs on by itself
}

QCoro::Task<> AdminModel::confirmSignOut(QPointer<AlertPresenter> alerts, SettingsSignOut signOut)
{
    if (!alerts)
        co_return;
    const QString title = tr("Sign out and start onboarding?");
    const QString message = tr("You’ll sign in again from the onboarding window, with Google, Apple, or email.");
    const QString action = tr("Sign out & start");
    QCoro::Task<bool> asking = alerts->confirm(title, message, action);
    const bool confirmed = co_await std::move(asking);
    if (!confirmed)
        co_return;
    QCoro::Task<> leaving = SettingsSignOut::run(signOut);
    co_await std::move(leaving);
}
