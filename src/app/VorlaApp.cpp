#include "VorlaApp.h"

#include "MCPStatusService.h"

#include "Analytics.h"
#include "AppCommands.h"
#include "AppDelegate.h"
#include "AppInfo.h"
#include "AuthManager.h"
#include "BackendClient.h"
#include "BackendConnection.h"
#include "CaptureManager.h"
#include "CloudSyncService.h"
#include "CollectionService.h"
#include "DarkAppearance.h"
#include "DeveloperFlags.h"
#include "FirstSessionJourney.h"
#include "HotkeyManager.h"
#include "KeychainStore.h"
#include "LibraryNotifications.h"
#include "LibraryPlaceMemory.h"
#include "LibraryService.h"
#include "LibraryStore.h"
#include "MCPStatusService.h"
#include "MacPushService.h"
#include "NotificationCenter.h"
#include "OnboardingController.h"
#include "OnboardingService.h"
#include "OnboardingServices.h"
#include "ProfileRegenerator.h"
#include "PortfolioService.h"
#include "RatingService.h"
#include "RatingsAggregator.h"
#include "SavedSamplesService.h"
#include "ShortcutPreset.h"
#include "ScreenRecorder.h"
#include "ScreenshotCacheService.h"
#include "SkillsExporter.h"
#include "SoftwareUpdater.h"
#include "StorageImageLoader.h"
#include "UserDefaults.h"
#include "WindowFrameMemory.h"
#include "WindowRouter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>

#include <chrono>

namespace {

// How long after the capture manager is made its overlay panels are readied.
constexpr std::chrono::seconds overlayPreparationDelay{3};

// The beacon token's work with the application's backend client, keychain and clock.
SkillsExporter::Environment skillsEnvironment(const VorlaAppEnvironment &env)
{
    SkillsExporter::Environment environment = SkillsExporter::defaultEnvironment();
    environment.backend = env.backend;
    environment.currentUserId = [backend = env.backend] {
        BackendClient *client = backend();
        const std::optional<AuthUser> user = client ? client->auth()->currentUser() : std::nullopt;
        return user ? user->id : QString();
    };
    environment.keychain = [keychain = env.keychain] { return *keychain; };
    environment.clock = env.clock;
    return environment;
}

// Rewrites the skill files after a capture was saved, with the new design's image as it is.
QCoro::Task<> exportSkillsAfterSave(SkillsExporter::Environment environment, SkillExportRequest request)
{
    const SkillsExporter exporter(std::move(environment));
    // A request without a new design (the regenerated profile's) downloads every image.
    const std::optional<QUuid> savedID
        = request.savedSample.id.isNull() ? std::nullopt : std::optional<QUuid>(request.savedSample.id);
    const std::optional<QByteArray> savedImage
        = savedID ? std::optional<QByteArray>(std::move(request.savedImagePNG)) : std::nullopt;
    co_await exporter.exportSkills(std::move(request.samples), std::move(request.profileText),
                                   std::move(request.projects), std::move(request.config), std::nullopt, savedImage,
                                   savedID);
}

// MARK: What the profile regeneration reads of the ratings (a fresh aggregator for each read)

// One of the aggregator's reads that may fail, as the regeneration takes it.
template<typename T>
QCoro::Task<ProfileSignalSources::Read<T>> readRatings(
    QPointer<BackendClient> client,
    QCoro::Task<RatingsAggregator::Result<T>> (RatingsAggregator::*fetch)(CancelToken) const)
{
    if (!client)
        co_return std::unexpected(ProfileSignalSources::ReadFailure{QStringLiteral("no backend client")});
    const RatingsAggregator aggregator(*client);
    QCoro::Task<RatingsAggregator::Result<T>> reading = (aggregator.*fetch)(CancelToken());
    RatingsAggregator::Result<T> result = co_await std::move(reading);
    if (!result)
        co_return std::unexpected(ProfileSignalSources::ReadFailure{result.error().message()});
    co_return std::move(*result);
}

QCoro::Task<QList<QJsonObject>> readRecentFeedback(QPointer<BackendClient> client, int limit)
{
    if (!client)
        co_return QList<QJsonObject>();
    const RatingsAggregator aggregator(*client);
    QList<QJsonObject> feedback = co_await aggregator.fetchRecentFeedback(limit);
    co_return feedback;
}

QCoro::Task<QHash<QString, int>> readRatedCategoryCounts(QPointer<BackendClient> client)
{
    if (!client)
        co_return QHash<QString, int>();
    const RatingsAggregator aggregator(*client);
    QHash<QString, int> counts = co_await aggregator.fetchRatedCategoryCounts();
    co_return counts;
}

ProfileSignalSources profileSignalSources(std::function<BackendClient *()> backend)
{
    ProfileSignalSources sources;
    sources.fetchSummary = [backend] { return readRatings(backend(), &RatingsAggregator::fetchSummary); };
    sources.fetchPortfolioSummaries = [backend] {
        return readRatings(backend(), &RatingsAggregator::fetchPortfolioSummaries);
    };
    sources.fetchRecentFeedback = [backend](int limit) { return readRecentFeedback(backend(), limit); };
    sources.fetchRatedCategoryCounts = [backend] { return readRatedCategoryCounts(backend()); };
    return sources;
}

// The onboarding's reminder check: the desktop's notification permission and the user's opt-in,
// read again first.
QCoro::Task<OnboardingServices::Reminders> refreshedReminders(QPointer<MacPushService> push)
{
    OnboardingServices::Reminders reminders;
    if (!push)
        co_return reminders;
    co_await push->refresh();
    if (!push)
        co_return reminders;
    reminders.permission = OnboardingServices::ReminderPermission(int(push->permission()));
    reminders.hasOptedIn = push->hasOptedIn();
    reminders.answeredHere = push->hasAnsweredStep();
    co_return reminders;
}

// The onboarding's "Turn on notifications": the push service's own opt-in.
QCoro::Task<> enabledReminders(QPointer<MacPushService> push)
{
    if (!push)
        co_return;
    QCoro::Task<> enabling = push->enable();
    co_await std::move(enabling);
}

} // namespace

const QStringList VorlaApp::legacyStoreFiles{QStringLiteral("default.store"), QStringLiteral("default.store-shm"),
                                             QStringLiteral("default.store-wal")};

VorlaApp::VorlaApp(WindowRouter *windows, VorlaAppEnvironment environment, QObject *parent)
    : QObject(parent)
    , m_env(std::move(environment))
    , m_windows(windows)
{
    if (!m_env.defaults)
        m_env.defaults = UserDefaults::standard();
    if (!m_env.notifications)
        m_env.notifications = NotificationCenter::defaultCenter();
    if (!m_env.clock)
        m_env.clock = Clock::system();
    if (!m_env.backend)
        m_env.backend = [] { return &backendClient(); };
    if (!m_env.keychain)
        m_env.keychain = &KeychainStore::shared();
    if (!m_env.configureAnalytics)
        m_env.configureAnalytics = &Analytics::configure;
    if (!m_env.applyDarkAppearance)
        m_env.applyDarkAppearance = &DarkAppearance::apply;
    if (!m_env.clearScreenshotCache)
        m_env.clearScreenshotCache = [] { return ScreenshotCacheService::shared().clearAll(); };
    if (!m_env.endpoints)
        m_env.endpoints = ServiceEndpoints::current();
    if (!m_env.quit)
        m_env.quit = [] { QCoreApplication::quit(); };

    m_appDelegate = new AppDelegate(m_env.notifications, m_env.clock, windows, this);
    m_showMenuBarIcon = m_env.defaults->boolValue(QLatin1String(showMenuBarIconKey), true);
    connect(m_env.defaults, &UserDefaults::valueChanged, this, [this](const QString &key) {
        if (key != QLatin1String(showMenuBarIconKey))
            return;
        const bool show = m_env.defaults->boolValue(key, true);
        if (show == m_showMenuBarIcon)
            return;
        m_showMenuBarIcon = show;
        Q_EMIT showMenuBarIconChanged();
    });
    if (windows) {
        connect(windows, &WindowRouter::windowAppeared, this, &VorlaApp::onWindowAppeared);
        connect(windows, &WindowRouter::windowDisappeared, this, &VorlaApp::onWindowDisappeared);
    }
    observeLibrarySceneNotifications();

    m_env.configureAnalytics();
    deleteLegacyStoreFiles();
    CloudSyncService::removeLegacyOfflineQueue();
}

// The windows show the objects this application owns: they go first, so that none of their
// bindings reads an object already gone.
VorlaApp::~VorlaApp()
{
    if (m_windows)
        m_windows->destroyWindows();
}

// MARK: Owned objects

MacPushService *VorlaApp::pushService()
{
    if (!m_pushService) {
        MacPushService::Environment environment;
        environment.defaults = m_env.defaults;
        environment.clock = m_env.clock;
        environment.client = m_env.backend();
        environment.webHost = m_env.endpoints->webHost;
        m_pushService = new MacPushService(environment, this);
    }
    return m_pushService;
}

FirstSessionJourney *VorlaApp::firstSessionJourney()
{
    if (!m_firstSessionJourney)
        m_firstSessionJourney = new FirstSessionJourney(m_env.defaults, this);
    return m_firstSessionJourney;
}

MCPStatusService *VorlaApp::mcpStatus()
{
    if (!m_mcpStatus) {
        MCPStatusService::Environment environment = MCPStatusService::defaultEnvironment();
        environment.backend = m_env.backend;
        environment.currentUserId = [backend = m_env.backend] {
            BackendClient *client = backend();
            const std::optional<AuthUser> user = client ? client->auth()->currentUser() : std::nullopt;
            return user ? user->id : QString();
        };
        environment.defaults = [defaults = m_env.defaults] { return defaults; };
        environment.clock = m_env.clock;
        m_mcpStatus = new MCPStatusService(environment, this);
    }
    return m_mcpStatus;
}

CaptureManager *VorlaApp::captureManager()
{
    if (!m_captureManager) {
        m_captureManager = new CaptureManager(*m_env.clock, *m_env.defaults, *m_env.notifications, this);
        m_captureManager->skillExport = [environment = skillsEnvironment(m_env)](SkillExportRequest request) {
            return exportSkillsAfterSave(environment, std::move(request));
        };
        m_captureManager->profileRegenerator()->setSignalSources(profileSignalSources(m_env.backend));
        // The overlay panels are made once the start is over, ahead of the first capture.
        QTimer::singleShot(overlayPreparationDelay, m_captureManager, &CaptureManager::prepareOverlays);
    }
    return m_captureManager;
}

AuthManager *VorlaApp::authManager()
{
    if (!m_authManager) {
        m_authManager = new AuthManager(m_env.backend(), m_env.clock, this);
        AccountServices services;
        services.screenshotCacheClearAll = m_env.clearScreenshotCache;
        services.storageImageCacheRemoveAll = [] { StorageImageLoader::shared().removeAll(); };
        services.ensureSkillBeaconToken = [environment = skillsEnvironment(m_env)] {
            return SkillsExporter::ensureSkillBeaconToken(environment);
        };
        m_authManager->setServices(std::move(services));
    }
    return m_authManager;
}

LibraryStore *VorlaApp::libraryStore()
{
    if (!m_libraryStore)
        m_libraryStore = new LibraryStore(this);
    return m_libraryStore;
}

CloudSyncService *VorlaApp::cloudSync()
{
    if (!m_cloudSync)
        m_cloudSync = new CloudSyncService(*m_env.backend(), *m_env.clock, *m_env.defaults, *m_env.notifications, this);
    return m_cloudSync;
}

SoftwareUpdater *VorlaApp::softwareUpdater()
{
    if (!m_softwareUpdater) {
        SoftwareUpdater::Environment environment;
        environment.defaults = m_env.defaults;
        environment.clock = m_env.clock;
        environment.feedURL = m_env.endpoints->updateFeedURL;
        m_softwareUpdater = new SoftwareUpdater(environment, this);
    }
    return m_softwareUpdater;
}

SavedSamplesService *VorlaApp::savedSamplesService()
{
    if (!m_savedSamplesService)
        m_savedSamplesService = new SavedSamplesService(*m_env.backend(), *m_env.notifications, this);
    return m_savedSamplesService;
}

LibraryService *VorlaApp::libraryService()
{
    if (!m_libraryService) {
        BackendClient &client = *m_env.backend();
        m_libraryService = new LibraryService(client, *portfolioService(), this);
        m_libraryService->setFetchRatedCategoryCounts(RatingsAggregator::libraryRatedCounts(client));
    }
    return m_libraryService;
}

// Both services hold nothing but their client: one on the app's client is the shared one.
PortfolioService *VorlaApp::portfolioService()
{
    if (!m_portfolioService)
        m_portfolioService = new PortfolioService(*m_env.backend(), this);
    return m_portfolioService;
}

CollectionService *VorlaApp::collectionService()
{
    if (!m_collectionService)
        m_collectionService = new CollectionService(*m_env.backend(), this);
    return m_collectionService;
}

OnboardingController *VorlaApp::onboarding()
{
    if (!m_onboarding)
        m_onboarding = new OnboardingController(this);
    return m_onboarding;
}

DeveloperFlags *VorlaApp::developerFlags()
{
    if (!m_developerFlags)
        m_developerFlags = new DeveloperFlags(this);
    return m_developerFlags;
}

OnboardingServices *VorlaApp::onboardingServices()
{
    if (!m_onboardingServices) {
        m_onboardingServices = new OnboardingServices(this);
        m_onboardingServices->followAccount(authManager());
        m_onboardingServices->countRatingsWith(&RatingService::shared());
        m_onboardingServices->starterDesigns = OnboardingService::application();
        const QPointer<MacPushService> push(pushService());
        m_onboardingServices->refreshReminders = [push] { return refreshedReminders(push); };
        m_onboardingServices->enableReminders = [push] { return enabledReminders(push); };
        m_onboardingServices->rememberRemindersAnswered = [push] {
            if (push)
                push->noteStepAnswered();
        };
    }
    return m_onboardingServices;
}

AppCommands *VorlaApp::commands()
{
    if (!m_commands) {
        m_commands = new AppCommands(m_windows, m_env.notifications, captureManager(), softwareUpdater(), this);
        m_commands->quitter = [self = QPointer<VorlaApp>(this)] {
            if (self)
                self->quit();
        };
    }
    return m_commands;
}

WindowFrameMemory *VorlaApp::libraryFrame()
{
    if (!m_libraryFrame)
        m_libraryFrame = new WindowFrameMemory(m_env.defaults, QLatin1String(libraryFrameKey), this);
    return m_libraryFrame;
}

LibraryPlaceMemory *VorlaApp::libraryPlace()
{
    if (!m_libraryPlace)
        m_libraryPlace = new LibraryPlaceMemory(m_env.defaults, this);
    return m_libraryPlace;
}

void VorlaApp::quit()
{
    m_env.defaults->sync(); // what the windows and pages stored is on disk before the process ends
    m_env.quit();
}

// MARK: Settings

bool VorlaApp::showMenuBarIcon() const
{
    return m_showMenuBarIcon;
}

void VorlaApp::setShowMenuBarIcon(bool show)
{
    m_env.defaults->setBool(QLatin1String(showMenuBarIconKey), show); // notifies through valueChanged
}

// MARK: Scenes

void VorlaApp::evaluateBody()
{
    wireDelegate();
}

QVariantMap VorlaApp::menuBarPopoverProperties()
{
    return {{QStringLiteral("captureManager"), QVariant::fromValue(captureManager())},
            {QStringLiteral("authManager"), QVariant::fromValue(authManager())},
            {QStringLiteral("libraryStore"), QVariant::fromValue(libraryStore())},
            {QStringLiteral("cloudSync"), QVariant::fromValue(cloudSync())},
            {QStringLiteral("mcpStatus"), QVariant::fromValue(mcpStatus())},
            {QStringLiteral("recorder"), QVariant::fromValue(static_cast<QObject *>(&ScreenRecorder::shared()))}};
}

QVariantMap VorlaApp::onboardingWindowProperties()
{
    return {{QStringLiteral("onboarding"), QVariant::fromValue(onboarding())},
            {QStringLiteral("onboardingServices"), QVariant::fromValue(onboardingServices())},
            {QStringLiteral("pushService"), QVariant::fromValue(pushService())},
            {QStringLiteral("authManager"), QVariant::fromValue(authManager())},
            {QStringLiteral("cloudSync"), QVariant::fromValue(cloudSync())}};
}

QVariantMap VorlaApp::libraryWindowProperties()
{
    return {{QStringLiteral("firstSessionJourney"), QVariant::fromValue(firstSessionJourney())},
            {QStringLiteral("pushService"), QVariant::fromValue(pushService())},
            {QStringLiteral("authManager"), QVariant::fromValue(authManager())},
            {QStringLiteral("libraryStore"), QVariant::fromValue(libraryStore())},
            {QStringLiteral("cloudSync"), QVariant::fromValue(cloudSync())},
            {QStringLiteral("softwareUpdater"), QVariant::fromValue(softwareUpdater())},
            {QStringLiteral("savedSamplesService"), QVariant::fromValue(savedSamplesService())},
            {QStringLiteral("captureManager"), QVariant::fromValue(captureManager())},
            {QStringLiteral("libraryService"), QVariant::fromValue(libraryService())},
            {QStringLiteral("portfolioService"), QVariant::fromValue(portfolioService())},
            {QStringLiteral("collectionService"), QVariant::fromValue(collectionService())},
            {QStringLiteral("mcpStatus"), QVariant::fromValue(&MCPStatusService::shared())},
            {QStringLiteral("onboarding"), QVariant::fromValue(onboarding())},
            {QStringLiteral("developerFlags"), QVariant::fromValue(developerFlags())},
            {QStringLiteral("commands"), QVariant::fromValue(commands())},
            {QStringLiteral("frameMemory"), QVariant::fromValue(libraryFrame())},
            {QStringLiteral("placeMemory"), QVariant::fromValue(libraryPlace())},
            {QStringLiteral("windowRouter"), QVariant::fromValue(m_windows.data())},
            {QStringLiteral("recorder"), QVariant::fromValue(static_cast<QObject *>(&ScreenRecorder::shared()))}};
}

void VorlaApp::onWindowAppeared(const QString &identifier)
{
    if (identifier == QLatin1String(WindowRouter::libraryWindow)) {
        m_libraryContentShown = true;
        libraryWindowAppeared();
    } else if (identifier == QLatin1String(WindowRouter::onboardingWindow)) {
        applyDarkAppearance(); // the onboarding window never runs the setup
    }
}

void VorlaApp::onWindowDisappeared(const QString &identifier)
{
    if (identifier == QLatin1String(WindowRouter::libraryWindow))
        m_libraryContentShown = false;
}

void VorlaApp::menuBarPopoverShown()
{
    applyDarkAppearance();
    performSetupIfNeeded();
}

void VorlaApp::applyDarkAppearance()
{
    m_env.applyDarkAppearance();
}

void VorlaApp::observeLibrarySceneNotifications()
{
    whileLibraryShown(LibraryNotifications::didSaveSample, &VorlaApp::refreshSessionAndRoute);
    whileLibraryShown(LibraryNotifications::didFetchNewCommunitySaves, &VorlaApp::considerProfileRegeneration);
    whileLibraryShown(LibraryNotifications::shouldOpenOnboarding, &VorlaApp::showOnboardingWindow);
    whileLibraryShown(LibraryNotifications::reopenLibrary, &VorlaApp::reopenLibrary);
    whileLibraryShown(QLatin1String(ShortcutPresets::changedNotification), &VorlaApp::reregisterShortcut);
    whileLibraryShown(LibraryNotifications::authPhaseChanged, &VorlaApp::runPendingLaunchRoute);
}

void VorlaApp::whileLibraryShown(const QString &name, void (VorlaApp::*operation)())
{
    m_env.notifications->observe(name, this, [this, operation](const QVariant &) {
        if (m_libraryContentShown)
            (this->*operation)();
    });
}

// MARK: Start-up

void VorlaApp::deleteLegacyStoreFiles()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        return;
    const QDir folder(base + QLatin1Char('/') + QLatin1String(AppInfo::bundleIdentifier));
    for (const QString &name : legacyStoreFiles)
        QFile::remove(folder.filePath(name)); // a missing file or a failure is ignored
}
