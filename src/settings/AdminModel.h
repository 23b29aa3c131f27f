#pragma once

#include "AuthManager.h"
#include "CloudSyncService.h"
#include "DeveloperFlags.h"
#include "OnboardingController.h"
#include "SettingsSignOut.h"
#include "WindowRouter.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <qqmlintegration.h>

class AlertPresenter;
class OpenAIKeyModel;
class UserDefaults;

// The developer page: the low-samples switch (a copy of the application's developer flag,
// taken each time the page appears), the onboarding preview, signing out to run the
// onboarding for real after a confirmation, and three lines of internal state that follow
// the sync service, the saved OpenAI key and the signed-in user.
class AdminModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The settings view model owns the developer page's state")
    Q_PROPERTY(bool simulateLowSamples READ simulateLowSamples WRITE setSimulateLowSamples NOTIFY simulateLowSamplesChanged)
    Q_PROPERTY(QString syncStateLine READ syncStateLine NOTIFY stateLinesChanged)
    Q_PROPERTY(QString apiKeyLine READ apiKeyLine NOTIFY stateLinesChanged)
    Q_PROPERTY(QString userIdLine READ userIdLine NOTIFY stateLinesChanged)

public:
    AdminModel(UserDefaults *defaults, OpenAIKeyModel *key, QObject *parent = nullptr);

    void setDeveloperFlags(DeveloperFlags *flags) { m_flags = flags; }
    void setOnboarding(OnboardingController *onboarding) { m_onboarding = onboarding; }
    void setAlerts(AlertPresenter *alerts);
    void setWindowRouter(WindowRouter *windows) { m_windows = windows; }
    void setAuthManager(AuthManager *auth);
    void setCloudSync(CloudSyncService *cloudSync);

    bool simulateLowSamples() const { return m_simulateLowSamples; }
    // Writes the developer flag too.
    void setSimulateLowSamples(bool simulate);

    QString syncStateLine() const;
    QString apiKeyLine() const;
    QString userIdLine() const;
    static QString syncStateText(const CloudSyncState &state);

    // The page appears: the switch takes the developer flag's value.
    Q_INVOKABLE void appear();
    // Walks the onboarding in preview mode from its first step, still signed in.
    Q_INVOKABLE void startPreview();
    // Asks "Sign out and start onboarding?" and, when confirmed, signs out for the onboarding.
    Q_INVOKABLE void signOutAndStart();

Q_SIGNALS:
    void simulateLowSamplesChanged();
    void stateLinesChanged();

private:
    static QCoro::Task<> confirmSignOut(QPointer<AlertPresenter> alerts, SettingsSignOut signOut);
    void follow(QMetaObject::Connection &connection, QObject *source, const char *signal);

    UserDefaults *m_defaults;
    OpenAIKeyModel *m_key;
    bool m_simulateLowSamples = false;
    QPointer<DeveloperFlags> m_flags;
    QPointer<OnboardingController> m_onboarding;
    QPointer<AlertPresenter> m_alerts;
    QPointer<WindowRouter> m_windows;
    QPointer<AuthManager> m_auth;
    QPointer<CloudSyncService> m_cloudSync;
    QMetaObject::Connection m_authConnection;
    QMetaObject::Connection m_syncConnection;
};
