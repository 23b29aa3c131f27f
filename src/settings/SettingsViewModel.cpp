#include "SettingsViewModel.h"

#include "AlertPresenter.h"
#include "AuthManager.h"
#include "Clock.h"
#include "CaptureManager.h"
#include "CloudSyncService.h"
#include "HotkeyManager.h"
#include "KeychainStore.h"
#include "LibraryNotifications.h"
#include "NotificationCenter.h"
#include "OpenAIKeyModel.h"
#include "SkillFilesModel.h"
#include "SystemSettingsOpener.h"
#include "UserDefaults.h"

#include <QCoroTask>
#include <QDir>
#include <QGuiApplication>

namespace {

SettingsViewModel::HotkeyManagerAccessor &hotkeyManagerAccessor()
{
    static SettingsViewModel::HotkeyManagerAccessor accessor;
    return accessor;
}

HotkeyManager *sharedHotkeyManager()
{
    const auto &accessor = hotkeyManagerAccessor();
    return accessor ? accessor() : nullptr;
}

} // namespace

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
    , m_access(std::move(access))
    , m_account(new AccountSettingsModel(defaults, Clock::system(), this))
    , m_openAIKey(new OpenAIKeyModel(this))
    , m_admin(new AdminModel(defaults, m_openAIKey, this))
    , m_skillFiles(new SkillFilesModel(defaults, std::move(homeFolder), this))
    , m_switches(new SettingsSwitches(defaults, this))
    , m_selectedPreset(ShortcutPresets::current())
{
    m_shortcutExplanation = explainShortcut(nullptr);
    observeOutside();
}

void SettingsViewModel::setHotkeyManagerAccessor(HotkeyManagerAccessor accessor)
{
    hotkeyManagerAccessor() = std::move(accessor);
}

void SettingsViewModel::observeOutside()
{
    if (qGuiApp) {
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                refreshCaptureFlags();
        });
    }
    NotificationCenter::defaultCenter()->observe(QLatin1String(HotkeyManager::readinessChangedNotification), this,
                                                 [this](const QVariant &) { refreshCaptureFlags(); });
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

void SettingsViewModel::setWindowRouter(QObject *windows)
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

QString SettingsViewModel::screenCaptureNote() const
{
    if (!m_access.isWaylandSession())
        return {};
    if (!m_access.usesDesktopPortal())
        return CaptureAccess::waylandRefusalMessage();
    return tr("In a Wayland session your desktop hands each screenshot and screen recording to Vorla and may ask "
              "you first: allow it when it asks.");
}

// On X11 a refused grab means another client holds the keys. Where the desktop binds no
// shortcut (a Wayland desktop without global shortcuts, or no display to grab on) the
// hot-key manager says how to make one in the desktop's settings; under Wayland the desktop
// answers later, and may ask the user first.
QString SettingsViewModel::explainShortcut(const HotkeyManager *hotkeys) const
{
    if (hotkeys && !hotkeys->unavailableText().isEmpty())
        return hotkeys->unavailableText();
    if (!m_access.isWaylandSession())
        return tr("Another app may be using this shortcut. Choose a different combination, or close the other app and "
                  "try again.");
    if (hotkeys && !hotkeys->registrationError())
        return tr("Waiting for your desktop to set up the shortcut. It may ask you to confirm the keys.");
    return HotkeyManager::unavailableSentence(m_selectedPreset);
}

QStringList SettingsViewModel::presetLabels() const
{
    QStringList labels;
    for (int i = 0; i <= static_cast<int>(ShortcutPreset::cmdShiftC); ++i)
        labels.append(ShortcutPresets::keySequenceText(static_cast<ShortcutPreset>(i)));
    return labels;
}

void SettingsViewModel::setSelectedPreset(int index)
{
    if (index < 0 || index > static_cast<int>(ShortcutPreset::cmdShiftC))
        return;
    const auto preset = static_cast<ShortcutPreset>(index);
    if (preset == m_selectedPreset)
        return;
    m_selectedPreset = preset;
    Q_EMIT selectedPresetChanged();
    ShortcutPresets::save(preset);
    setCaptureFlags(m_screenRecordingGranted, m_globalShortcutReady, explainShortcut(sharedHotkeyManager()));
}

QString SettingsViewModel::shortcutSubtitle() const
{
    return tr("Press %1 from any app to start a capture.").arg(ShortcutPresets::keySequenceText(m_selectedPreset));
}

void SettingsViewModel::setCaptureManager(CaptureManager *manager)
{
    if (manager == m_captureManager)
        return;
    disconnect(m_captureStateConnection);
    m_captureManager = manager;
    if (manager) {
        m_captureStateConnection =
            connect(manager, &CaptureManager::stateChanged, this, &SettingsViewModel::captureStateChanged);
    }
    Q_EMIT captureManagerChanged();
    Q_EMIT captureStateChanged();
}

bool SettingsViewModel::canTestCapture() const
{
    return m_captureManager && m_captureManager->isIdle();
}

bool SettingsViewModel::isCaptureBusy() const
{
    return m_captureManager && !m_captureManager->isIdle();
}

void SettingsViewModel::appear()
{
    loadKey(this);
    refreshCaptureFlags();
}

void SettingsViewModel::refreshCaptureFlags()
{
    const HotkeyManager *hotkeys = sharedHotkeyManager();
    const bool ready = hotkeys && hotkeys->hasHotKey() && hotkeys->isGlobalShortcutReady();
    setCaptureFlags(m_access.preflight(), ready, explainShortcut(hotkeys));
}

void SettingsViewModel::setCaptureFlags(bool granted, bool ready, const QString &explanation)
{
    if (granted == m_screenRecordingGranted && ready == m_globalShortcutReady && explanation == m_shortcutExplanation)
        return;
    m_screenRecordingGranted = granted;
    m_globalShortcutReady = ready;
    m_shortcutExplanation = explanation;
    Q_EMIT captureFlagsChanged();
}

void SettingsViewModel::retryShortcut()
{
    if (HotkeyManager *hotkeys = sharedHotkeyManager()) {
        hotkeys->unregister();
        hotkeys->updateRegistrationStatus(hotkeys->registerHotKey(ShortcutPresets::current()));
    }
    refreshCaptureFlags();
}

void SettingsViewModel::startTestCapture()
{
    if (m_captureManager)
        m_captureManager->startCapture(QStringLiteral("settings"));
    refreshCaptureFlags();
}

void SettingsViewModel::openNotificationSettings() const
{
    ::openNotificationSettings();
}

void SettingsViewModel::openAITools() const
{
    NotificationCenter::defaultCenter()->post(LibraryNotifications::openAITools);
}
