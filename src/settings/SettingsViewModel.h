#pragma once

#include "AccountSettingsModel.h"
#include "AdminModel.h"
#include "AlertPresenter.h"
#include "AuthManager.h"
#include "CaptureAccess.h"
#include "CaptureManager.h"
#include "CloudSyncService.h"
#include "OpenAIKeyModel.h"
#include "SkillFilesModel.h"
#include "SettingsPage.h"
#include "SettingsSwitches.h"
#include "ShortcutPreset.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <qqmlintegration.h>

#include <functional>

class HotkeyManager;
class NotificationCenter;
class UserDefaults;

// The state of the settings while they are open: made when they open, gone when they close.
// It holds the page shown and the capture page's state: the screen-capture check, the global
// shortcut's readiness and the chosen preset. Its parts hold the rest: the switches stored as
// user defaults (SettingsSwitches), the OpenAI key as read at the opening and the account,
// administrator and skill files pages. The capture flags are read again when the application becomes active and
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
    // Opens and dismisses the application's windows: openWindow(id), dismissWindow(id).
    Q_PROPERTY(QObject *windowRouter READ windowRouter WRITE setWindowRouter NOTIFY servicesChanged)
    Q_PROPERTY(OnboardingController *onboarding READ onboarding WRITE setOnboarding NOTIFY servicesChanged)
    Q_PROPERTY(DeveloperFlags *developerFlags READ developerFlags WRITE setDeveloperFlags NOTIFY servicesChanged)

    Q_PROPERTY(bool screenRecordingGranted READ screenRecordingGranted NOTIFY captureFlagsChanged)
    Q_PROPERTY(bool globalShortcutReady READ globalShortcutReady NOTIFY captureFlagsChanged)
    // How capture works in this session where it differs from reading the display server;
    // empty on X11.
    Q_PROPERTY(QString screenCaptureNote READ screenCaptureNote CONSTANT)
    // Why the shortcut is unavailable and what to do, shown while it is.
    Q_PROPERTY(QString shortcutExplanation READ shortcutExplanation NOTIFY captureFlagsChanged)
    Q_PROPERTY(QStringList presetLabels READ presetLabels CONSTANT)
    Q_PROPERTY(int selectedPreset READ selectedPreset WRITE setSelectedPreset NOTIFY selectedPresetChanged)
    Q_PROPERTY(QString shortcutSubtitle READ shortcutSubtitle NOTIFY selectedPresetChanged)
    Q_PROPERTY(CaptureManager *captureManager READ captureManager WRITE setCaptureManager NOTIFY captureManagerChanged)
    Q_PROPERTY(bool canTestCapture READ canTestCapture NOTIFY captureStateChanged)
    Q_PROPERTY(bool isCaptureBusy READ isCaptureBusy NOTIFY captureStateChanged)

public:
    // The application's hot-key manager, or none while it has not made one.
    using HotkeyManagerAccessor = std::function<HotkeyManager *()>;

    explicit SettingsViewModel(QObject *parent = nullptr);
    // Reads and writes `defaults`, checks capture in `access` and looks for skill files under
    // `homeFolder` (tests).
    SettingsViewModel(UserDefaults *defaults, CaptureAccess access, QString homeFolder, QObject *parent = nullptr);

    // Set once by the application at its setup.
    static void setHotkeyManagerAccessor(HotkeyManagerAccessor accessor);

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
    QObject *windowRouter() const { return m_windowRouter; }
    void setWindowRouter(QObject *windows);
    OnboardingController *onboarding() const { return m_onboarding; }
    void setOnboarding(OnboardingController *onboarding);
    DeveloperFlags *developerFlags() const { return m_developerFlags; }
    void setDeveloperFlags(DeveloperFlags *flags);

    bool screenRecordingGranted() const { return m_screenRecordingGranted; }
    bool globalShortcutReady() const { return m_globalShortcutReady; }
    QString screenCaptureNote() const;
    QString shortcutExplanation() const { return m_shortcutExplanation; }
    QStringList presetLabels() const;
    int selectedPreset() const { return static_cast<int>(m_selectedPreset); }
    // Saves the preset, which re-registers the shortcut, only when it changes.
    void setSelectedPreset(int index);
    QString shortcutSubtitle() const;

    CaptureManager *captureManager() const { return m_captureManager; }
    void setCaptureManager(CaptureManager *manager);
    bool canTestCapture() const;
    bool isCaptureBusy() const;

    // Reads the OpenAI key (in the background) and the capture flags; once per opening.
    Q_INVOKABLE void appear();
    // Reads the screen-capture check and the shortcut's readiness again.
    Q_INVOKABLE void refreshCaptureFlags();
    // Registers the stored preset again (when the hot-key manager exists), then refreshes.
    Q_INVOKABLE void retryShortcut();
    // Starts a capture as the shortcut would, from the "settings" surface, then refreshes.
    Q_INVOKABLE void startTestCapture();
    Q_INVOKABLE void openNotificationSettings() const;
    // Asks the main window for its AI tools page.
    Q_INVOKABLE void openAITools() const;

Q_SIGNALS:
    void pageChanged();
    void isAdminChanged();
    void showsPageContentChanged();
    void servicesChanged();
    void captureFlagsChanged();
    void selectedPresetChanged();
    void captureManagerChanged();
    void captureStateChanged();

private:
    static QCoro::Task<> loadKey(QPointer<SettingsViewModel> model);
    void observeOutside();
    QString explainShortcut(const HotkeyManager *hotkeys) const;
    void setCaptureFlags(bool granted, bool ready, const QString &explanation);

    UserDefaults *m_defaults = nullptr;
    CaptureAccess m_access;
    SettingsPage m_page = SettingsPage::general;
    bool m_isAdmin = false;
    AccountSettingsModel *m_account;
    OpenAIKeyModel *m_openAIKey;
    AdminModel *m_admin;
    SkillFilesModel *m_skillFiles;
    SettingsSwitches *m_switches;
    QPointer<AlertPresenter> m_alerts;
    QPointer<CloudSyncService> m_cloudSync;
    QPointer<AuthManager> m_authManager;
    QPointer<QObject> m_windowRouter;
    QPointer<OnboardingController> m_onboarding;
    QPointer<DeveloperFlags> m_developerFlags;
    bool m_screenRecordingGranted = false;
    bool m_globalShortcutReady = false;
    QString m_shortcutExplanation;
    ShortcutPreset m_selectedPreset = ShortcutPreset::cmdShiftT;
    QPointer<CaptureManager> m_captureManager;
    QMetaObject::Connection m_captureStateConnection;
};
