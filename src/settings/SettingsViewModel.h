#pragma once

#include "AccountSettingsModel.h"
#include "AdminModel.h"
#include "AlertPresenter.h"
#include "AuthManager.h"
#include "CloudSyncService.h"
#include "OpenAIKeyModel.h"
#include "SkillFilesModel.h"
#include "SettingsCaptureState.h"
#include "SettingsPage.h"
#include "WindowRouter.h"
#include "SettingsSwitches.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <qqmlintegration.h>

class NotificationCenter;
class UserDefaults;

// The state of the settings while they are open: made when they open, gone when they close.
// It holds the page shown and the services the pages use; its parts hold the rest: the switches
// stored as user defaults (SettingsSwitches), the capture page (SettingsCaptureState), the
// OpenAI key as read at the opening and the account, administrator and skill files pages. The capture flags are read again when the application becomes active and
// when the shortcut's readiness changes.
class SettingsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(QString title READ title NOTIFY pageChanged)
    Q_PROPERTY(bool isAdmin READ isAdmin WRITE setIsAdmin NOTIFY isAdminChanged)
    // False only for the developer page while the account is not the administrator.
    Q_PROPERTY(bool showsPageContent READ showsPageContent NOTIFY showsPageContentChanged)

    // The switches stored as user defaults.
    Q_PROPERTY(SettingsSwitches *switches READ switches CONSTANT)

    // The state of the Account page, the OpenAI key page and the skill files page.
    Q_PROPERTY(AccountSettingsModel *account READ account CONSTANT)
    Q_PROPERTY(AdminModel *admin READ admin CONSTANT)
    Q_PROPERTY(OpenAIKeyModel *openAIKey READ openAIKey CONSTANT)
    Q_PROPERTY(SkillFilesModel *skillFiles READ skillFiles CONSTANT)
    // Where the pages ask for confirmation (the main window's presenter).
    Q_PROPERTY(AlertPresenter *alerts READ alerts WRITE setAlerts NOTIFY servicesChanged)
    Q_PROPERTY(CloudSyncService *cloudSync READ cloudSync WRITE setCloudSync NOTIFY servicesChanged)
    Q_PROPERTY(AuthManager *authManager READ authManager WRITE setAuthManager NOTIFY servicesChanged)
    // Opens and dismisses the application's windows (signing out swaps them).
    Q_PROPERTY(WindowRouter *windowRouter READ windowRouter WRITE setWindowRouter NOTIFY servicesChanged)
    Q_PROPERTY(OnboardingController *onboarding READ onboarding WRITE setOnboarding NOTIFY servicesChanged)
    Q_PROPERTY(DeveloperFlags *developerFlags READ developerFlags WRITE setDeveloperFlags NOTIFY servicesChanged)

    // The capture page: the screen-capture check, the shortcut and the test capture.
    Q_PROPERTY(SettingsCaptureState *capture READ capture CONSTANT)

public:
    explicit SettingsViewModel(QObject *parent = nullptr);
    // Reads and writes `defaults`, checks capture in `access` and looks for skill files under
    // `homeFolder` (tests).
    SettingsViewModel(UserDefaults *defaults, CaptureAccess access, QString homeFolder, QObject *parent = nullptr);

    QString page() const { return SettingsPages::rawValue(m_page); }
    void setPage(const QString &page);
    QString title() const { return SettingsPages::title(m_page); }
    bool isAdmin() const { return m_isAdmin; }
    void setIsAdmin(bool isAdmin);
    bool showsPageContent() const { return m_page != SettingsPage::admin || m_isAdmin; }

    SettingsSwitches *switches() const { return m_switches; }

    AccountSettingsModel *account() const { return m_account; }
    AdminModel *admin() const { return m_admin; }
    OpenAIKeyModel *openAIKey() const { return m_openAIKey; }
    SkillFilesModel *skillFiles() const { return m_skillFiles; }
    AlertPresenter *alerts() const { return m_alerts; }
    void setAlerts(AlertPresenter *alerts);
    CloudSyncService *cloudSync() const { return m_cloudSync; }
    void setCloudSync(CloudSyncService *cloudSync);
    AuthManager *authManager() const { return m_authManager; }
    void setAuthManager(AuthManager *auth);
    WindowRouter *windowRouter() const { return m_windowRouter; }
    void setWindowRouter(WindowRouter *windows);
    OnboardingController *onboarding() const { return m_onboarding; }
    void setOnboarding(OnboardingController *onboarding);
    DeveloperFlags *developerFlags() const { return m_developerFlags; }
    void setDeveloperFlags(DeveloperFlags *flags);

    SettingsCaptureState *capture() const { return m_capture; }

    // Reads the OpenAI key (in the background) and the capture flags; once per opening.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void openNotificationSettings() const;
    // Asks the main window for its AI tools page.
    Q_INVOKABLE void openAITools() const;

Q_SIGNALS:
    void pageChanged();
    void isAdminChanged();
    void showsPageContentChanged();
    void servicesChanged();

private:
    static QCoro::Task<> loadKey(QPointer<SettingsViewModel> model);

    UserDefaults *m_defaults = nullptr;
    SettingsPage m_page = SettingsPage::general;
    bool m_isAdmin = false;
    AccountSettingsModel *m_account;
    OpenAIKeyModel *m_openAIKey;
    AdminModel *m_admin;
    SkillFilesModel *m_skillFiles;
    SettingsSwitches *m_switches;
    SettingsCaptureState *m_capture;
    QPointer<AlertPresenter> m_alerts;
    QPointer<CloudSyncService> m_cloudSync;
    QPointer<AuthManager> m_authManager;
    QPointer<WindowRouter> m_windowRouter;
    QPointer<OnboardingController> m_onboarding;
    QPointer<DeveloperFlags> m_developerFlags;
};
