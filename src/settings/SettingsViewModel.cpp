#include "SettingsViewModel.h"

#include "AlertPresenter.h"
#include "AuthManager.h"
#include "Clock.h"
#include "CloudSyncService.h"
#include "KeychainStore.h"
#include "LibraryNotifications.h"
#include "NotificationCenter.h"
#include "OpenAIKeyModel.h"
#include "SkillFilesModel.h"
#include "SystemSettingsOpener.h"
#include "UserDefaults.h"

#include <QCoroTask>
#include <QDir>

QCoro::Task<> SettingsViewModel::loadKey(QPointer<SettingsViewModel> model)
{
    // A missing item, an unreadable one and one that is not UTF-8 all show as no key.
    QCoro::Task<std::optional<QString>> load = KeychainStore::shared().loadOpenAIKey();
    const std::optional<QString> key = co_await std::move(load);
    if (model)
        model->m_openAIKey->showLoadedKey(key.value_or(QString()));
}

SettingsViewModel::SettingsViewModel(QObject *parent)
    : SettingsViewModel(UserDefaults::standard(), CaptureAccess::current(), QDir::homePath(), parent)
{
}

SettingsViewModel::SettingsViewModel(UserDefaults *defaults, CaptureAccess access, QString homeFolder,
                                     QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_account(new AccountSettingsModel(defaults, Clock::system(), this))
    , m_openAIKey(new OpenAIKeyModel(this))
    , m_admin(new AdminModel(defaults, m_openAIKey, this))
    , m_skillFiles(new SkillFilesModel(defaults, std::move(homeFolder), this))
    , m_switches(new SettingsSwitches(defaults, this))
    , m_capture(new SettingsCaptureState(std::move(access), this))
{
}

void SettingsViewModel::setPage(const QString &page)
{
    const SettingsPage next = SettingsPages::fromRawValue(page).value_or(SettingsPage::general);
    if (next == m_page)
        return;
    const bool showed = showsPageContent();
    m_page = next;
    Q_EMIT pageChanged();
    if (showed != showsPageContent())
        Q_EMIT showsPageContentChanged();
}

void SettingsViewModel::setIsAdmin(bool isAdmin)
{
    if (isAdmin == m_isAdmin)
        return;
    const bool showed = showsPageContent();
    m_isAdmin = isAdmin;
    Q_EMIT isAdminChanged();
    if (showed != showsPageContent())
        Q_EMIT showsPageContentChanged();
}

void SettingsViewModel::setAlerts(AlertPresenter *alerts)
{
    if (alerts == m_alerts)
        return;
    m_alerts = alerts;
    m_openAIKey->setAlerts(alerts);
    m_admin->setAlerts(alerts);
    Q_EMIT servicesChanged();
}

void SettingsViewModel::setCloudSync(CloudSyncService *cloudSync)
{
    if (cloudSync == m_cloudSync)
        return;
    m_cloudSync = cloudSync;
    m_skillFiles->setCloudSync(cloudSync);
    m_admin->setCloudSync(cloudSync);
    Q_EMIT servicesChanged();
}

void SettingsViewModel::setAuthManager(AuthManager *auth)
{
    if (auth == m_authManager)
        return;
    m_authManager = auth;
    m_account->setAuthManager(auth);
    m_admin->setAuthManager(auth);
    Q_EMIT servicesChanged();
}

void SettingsViewModel::setWindowRouter(WindowRouter *windows)
{
    if (windows == m_windowRouter)
        return;
    m_windowRouter = windows;
    m_account->setWindowRouter(windows);
    m_admin->setWindowRouter(windows);
    Q_EMIT servicesChanged();
}

void SettingsViewModel::setOnboarding(OnboardingController *onboarding)
{
    if (onboarding == m_onboarding)
        return;
    m_onboarding = onboarding;
    m_admin->setOnboarding(onboarding);
    Q_EMIT servicesChanged();
}

void SettingsViewModel::setDeveloperFlags(DeveloperFlags *flags)
{
    if (flags == m_developerFlags)
        return;
    m_developerFlags = flags;
    m_admin->setDeveloperFlags(flags);
    Q_EMIT servicesChanged();
}

void SettingsViewModel::appear()
{
    loadKey(this);
    m_capture->refreshCaptureFlags();
}

void SettingsViewModel::openNotificationSettings() const
{
    ::openNotificationSettings();
}

void SettingsViewModel::openAITools() const
{
    NotificationCenter::defaultCenter()->post(LibraryNotifications::openAITools);
}
