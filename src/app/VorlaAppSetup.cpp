// The application object's one-time setup: delegate wiring, links between the stores, the
// global shortcut, the activity observer and the account hooks.

#include "VorlaApp.h"

#include "Analytics.h"
#include "AppDelegate.h"
#include "AuthManager.h"
#include "AuthUserAnalytics.h"
#include "CaptureManager.h"
#include "CloudSyncService.h"
#include "HotkeyManager.h"
#include "KeychainStore.h"
#include "LibraryNotifications.h"
#include "LibraryStore.h"
#include "MacPushService.h"
#include "NotificationCenter.h"
#include "SavedSamplesService.h"
#include "SettingsViewModel.h"
#include "ShortcutPreset.h"
#include "SkillBeaconTokenCache.h"
#include "TokenBackfillService.h"
#include "WindowRouter.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QTimer>
#include <QUuid>

namespace {

QCoro::Task<> nothing()
{
    co_return;
}

// The capture panel of the flow window, on the capture manager's engine.
QQmlComponent *captureFlowView(CaptureManager *capture)
{
    auto *component = new QQmlComponent(capture->qmlEngine(), capture);
    component->setData(QByteArrayLiteral("import Vorla.CaptureFlow\nCaptureFlowView {}\n"),
                       QUrl(QStringLiteral("qrc:/vorla/app/CaptureFlowView.qml")));
    if (component->isError()) {
        qWarning("The capture panel could not be loaded: %s", qUtf8Printable(component->errorString()));
        delete component;
        return nullptr;
    }
    return component;
}

} // namespace

bool VorlaApp::isSignedIn() const
{
    return m_authManager && m_authManager->phase() == AuthManager::AuthPhase::ready;
}

void VorlaApp::wireDelegate()
{
    AppDelegate *delegate = m_appDelegate;
    if (delegate->hasLaunchRouter())
        return;
    delegate->setPushService(pushService());
    const QPointer<VorlaApp> self(this);
    pushService()->openUpload = [self] {
        if (self)
            self->presentLibraryForUpload();
    };
    pushService()->openLibrary = [self] {
        if (!self)
            return;
        self->performSetupIfNeeded();
        self->reopenLibrary();
    };
    delegate->windowOpener = [self](const QString &identifier) {
        if (self && self->m_windows)
            self->m_windows->openWindow(identifier);
    };
    captureManager()->presentInLibrary = [self] {
        if (self)
            self->presentLibraryForUpload();
    };
    delegate->reopenRouter = [self] {
        if (!self)
            return;
        self->performSetupIfNeeded();
        self->reopenLibrary();
    };
    delegate->installLaunchRouter([self] {
        if (!self)
            return;
        self->performSetupIfNeeded();
        self->routeLaunch();
    });
}

void VorlaApp::performSetupIfNeeded()
{
    if (m_hasPerformedSetup)
        return;
    m_hasPerformedSetup = true;

    CaptureManager *capture = captureManager();
    capture->setLibraryStore(libraryStore());
    capture->setCloudSyncService(cloudSync());
    capture->setSavedSamplesService(savedSamplesService());
    capture->setAuthManager(authManager());
    capture->setCollectionService(collectionService());
    capture->setFlowView(captureFlowView(capture));
    TokenBackfillService::shared().setCloudSyncService(cloudSync());
    cloudSync()->setTokenBackfillStarter(
        [](const QList<Sample> &samples) { TokenBackfillService::shared().startIfNeeded(samples); });
    installHotkeyManager();
    observeAppActivation();

    const QPointer<VorlaApp> self(this);
    authManager()->setBeforeSignOut([self]() -> QCoro::Task<> {
        return self ? self->pushService()->unregisterDevice() : nothing();
    });
    startPushSignedInUpdate();
    authManager()->onBootstrap = [self]() -> QCoro::Task<> { return self ? self->bootstrapHook() : nothing(); };
    if (isSignedIn())
        startSignedInServices();
    authManager()->onSignedOut = [self]() -> QCoro::Task<> { return self ? self->signedOutHook() : nothing(); };

    if (m_appDelegate->shouldDeferLaunchRouting()) {
        m_pendingLaunchRoute = true;
        m_appDelegate->setShouldDeferLaunchRouting(false);
    }
}

// Tells the push service whether the account is signed in, as it is when the task runs.
void VorlaApp::startPushSignedInUpdate()
{
    QTimer::singleShot(0, this, [this] { pushService()->setSignedIn(isSignedIn()); });
}

void VorlaApp::startSignedInServices()
{
    QTimer::singleShot(0, this, [this] {
        cloudSync()->startSync(libraryStore());
        identifyUser();
    });
}

// MARK: Global shortcut

void VorlaApp::installHotkeyManager()
{
    if (m_hotkeyManager)
        return;
    auto *manager = new HotkeyManager(captureManager(), this);
    if (!manager->hasHotKey())
        manager->updateRegistrationStatus(manager->registerHotKey(ShortcutPresets::current()));
    m_hotkeyManager = manager;
    SettingsCaptureState::setHotkeyManagerAccessor([app = QPointer<VorlaApp>(this)]() -> HotkeyManager * {
        return app ? app->hotkeyManager() : nullptr;
    });
}

void VorlaApp::reregisterShortcut()
{
    if (!m_hotkeyManager)
        return;
    m_hotkeyManager->unregister();
    m_hotkeyManager->updateRegistrationStatus(m_hotkeyManager->registerHotKey(ShortcutPresets::current()));
}

// MARK: Becoming active

void VorlaApp::observeAppActivation()
{
    if (m_observingActivation || !m_env.followApplicationState)
        return;
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    m_observingActivation = true;
    connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            appBecameActive();
    });
}

void VorlaApp::appBecameActive()
{
    if (!isSignedIn())
        return;
    Analytics::trackActiveUsage(QStringLiteral("foreground"));
    appBecameActiveTask();
}

QCoro::Task<> VorlaApp::appBecameActiveTask()
{
    const QPointer<VorlaApp> self(this);
    co_await pushService()->refresh();
    if (!self)
        co_return;
    co_await cloudSync()->refreshAccountState();
    if (!self)
        co_return;
    cloudSync()->refresh(false);
}

// MARK: Account hooks

QCoro::Task<> VorlaApp::bootstrapHook()
{
    cloudSync()->startSync(libraryStore());
    identifyUser();
    startPushSignedInUpdate();
    co_return;
}

QCoro::Task<> VorlaApp::signedOutHook()
{
    const QPointer<VorlaApp> self(this);
    co_await pushService()->unregisterDevice();
    if (!self)
        co_return;
    SkillBeaconTokenCache::setCachedSkillBeaconToken(std::nullopt);
    if (m_env.clearScreenshotCache) {
        co_await m_env.clearScreenshotCache();
        if (!self)
            co_return;
    }
    cloudSync()->stopSync();
    savedSamplesService()->reset();
    libraryStore()->reset();
    captureManager()->resetForSignOut();
    TokenBackfillService::shared().reset();
    if (m_windows) {
        m_windows->dismissWindow(QLatin1String(WindowRouter::libraryWindow));
        m_windows->openWindow(QLatin1String(WindowRouter::onboardingWindow));
    }
    co_await cloudSync()->refreshAccountState();
    if (!self)
        co_return;
    m_env.notifications->post(LibraryNotifications::authPhaseChanged);
}

// MARK: Analytics identity

void VorlaApp::identifyUser()
{
    if (!m_authManager || !m_authManager->currentUser())
        return;
    identifyUserTask();
}

QCoro::Task<> VorlaApp::identifyUserTask()
{
    const QPointer<VorlaApp> self(this);
    const AuthUser user = *m_authManager->currentUser();
    const QString username = m_authManager->username();
    const std::optional<QString> key = co_await m_env.keychain->loadOpenAIKey();
    if (!self)
        co_return;
    const bool hasByok = key.has_value() && !key->isEmpty();
    Analytics::identify(analyticsUser(user), {{QStringLiteral("username"), username},
                                              {QStringLiteral("has_byok"), hasByok}});
}
