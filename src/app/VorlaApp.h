#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include "ServiceEndpoints.h"
#include "WindowRouter.h"

#include <functional>
#include <optional>

class AppCommands;
class AppDelegate;
class AuthManager;
class BackendClient;
class CaptureManager;
class Clock;
class CloudSyncService;
class CollectionService;
class DeveloperFlags;
class FirstSessionJourney;
class HotkeyManager;
class KeychainStore;
class LibraryService;
class LibraryPlaceMemory;
class LibraryStore;
class MacPushService;
class MCPStatusService;
class NotificationCenter;
class OnboardingController;
class PortfolioService;
class OnboardingServices;
class SavedSamplesService;
class SoftwareUpdater;
class UserDefaults;
class WindowFrameMemory;
class WindowRouter;

// What the application object works with besides its own objects. Empty entries take the
// process-wide ones (standard defaults, default notification center, system clock, the shared
// backend client, keychain and screenshot cache, the analytics set-up, the dark appearance).
// The account store empties the screenshot cache and the remote-image cache when it signs out.
struct VorlaAppEnvironment
{
    UserDefaults *defaults = nullptr;
    NotificationCenter *notifications = nullptr;
    Clock *clock = nullptr;
    std::function<BackendClient *()> backend;
    KeychainStore *keychain = nullptr;
    std::function<void()> configureAnalytics;
    std::function<void()> applyDarkAppearance;
    std::function<QCoro::Task<>()> clearScreenshotCache;
    // Follow the application becoming active (QGuiApplication's state); tests drive it.
    bool followApplicationState = true;
    // The web host (push registration) and the update feed; ServiceEndpoints::current() when unset.
    std::optional<ServiceEndpoints> endpoints;
    // Ends the application (the menus' Quit); QCoreApplication::quit() when unset.
    std::function<void()> quit;
};

// The application object. It owns every long-lived store and service for the life of the
// process, each created the first time it is asked for and never replaced, and hands them to
// the window roots as initial properties. After start-up it runs the one-time setup, the launch
// routing between the "onboarding" and "library" windows, the other window routes and the
// account hooks; everything runs on the GUI thread.
class VorlaApp : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool showMenuBarIcon READ showMenuBarIcon WRITE setShowMenuBarIcon NOTIFY showMenuBarIconChanged)

public:
    // User defaults of the shell.
    static constexpr auto showMenuBarIconKey = "showMenuBarIcon";
    static constexpr auto openLibraryOnLaunchKey = "openLibraryOnLaunch";
    static constexpr auto hasCompletedOnboardingKey = "hasCompletedOnboarding";
    static constexpr auto onboardingCurrentPageKey = "onboardingCurrentPage";
    static constexpr auto libraryFrameKey = "libraryWindowFrame";
    // The command line that starts a region capture ("vorla --capture"), for a desktop
    // shortcut where the application may bind none.
    static constexpr auto captureArgument = "--capture";
    // Files of an earlier local store, deleted at start from the support folder.
    static const QStringList legacyStoreFiles;

    // Sets up the analytics client and removes the legacy files; builds no owned object yet.
    explicit VorlaApp(WindowRouter *windows, VorlaAppEnvironment environment = {}, QObject *parent = nullptr);
    ~VorlaApp() override;

    // Owned objects, each built on first use.
    MacPushService *pushService();
    FirstSessionJourney *firstSessionJourney();
    CaptureManager *captureManager();
    // A launch's arguments: captureArgument starts a region capture as the shortcut does
    // (once the stored session is known); the others are "vorla://" links for the sign-in.
    void handleCommandLine(const QStringList &arguments);
    AuthManager *authManager();
    LibraryStore *libraryStore();
    CloudSyncService *cloudSync();
    SoftwareUpdater *softwareUpdater();
    SavedSamplesService *savedSamplesService();
    // The library's category counts, with rated designs counted by the ratings aggregator.
    LibraryService *libraryService();
    // The portfolio and collection reads of the main window, on the application's client.
    PortfolioService *portfolioService();
    CollectionService *collectionService();
    OnboardingController *onboarding();
    // The developer page's switches that live for the process (never stored).
    DeveloperFlags *developerFlags();
    // What the onboarding flow asks of the account, the reminders and the ratings.
    OnboardingServices *onboardingServices();
    // The menu commands of the main window.
    AppCommands *commands();
    // Where the main window was and how large, and the place it showed, kept across launches.
    WindowFrameMemory *libraryFrame();
    LibraryPlaceMemory *libraryPlace();
    // Quit, from the app menu, the tray menu and the tray popover.
    void quit();
    // Whether the AI tools are connected to the MCP server (the tray popover's badge).
    MCPStatusService *mcpStatus();

    HotkeyManager *hotkeyManager() const { return m_hotkeyManager; }
    AppDelegate *appDelegate() const { return m_appDelegate; }
    WindowRouter *windows() const;
    bool hasPerformedSetup() const { return m_hasPerformedSetup; }
    bool pendingLaunchRoute() const { return m_pendingLaunchRoute; }
    bool isLibraryContentShown() const { return m_libraryContentShown; }

    bool showMenuBarIcon() const;
    void setShowMenuBarIcon(bool show);

    // The scenes: wires the delegate (once).
    void evaluateBody();
    // What each scene's view tree receives.
    QVariantMap menuBarPopoverProperties();
    QVariantMap onboardingWindowProperties();
    QVariantMap libraryWindowProperties();

    // "<data dir>/<bundle id>/": default.store, default.store-shm and default.store-wal.
    static void deleteLegacyStoreFiles();

    void wireDelegate();
    void performSetupIfNeeded();
    void installHotkeyManager();
    void reregisterShortcut();
    void appBecameActive();
    void identifyUser();

    void routeLaunch();
    void runPendingLaunchRoute();
    void startCommandLineCapture();

public Q_SLOTS:
    // The onboarding window's finish callback.
    void completeOnboarding(bool startFirstSession);

public:
    void libraryWindowAppeared();
    void menuBarPopoverShown();
    void refreshSessionAndRoute();
    void routeBySignIn();
    void reopenLibrary();
    void routeOnReopen();
    void showOnboardingWindow();
    void considerProfileRegeneration();
    void presentLibraryForUpload();
    // The tray popover's page rows: the main window opened and brought up, then, 0.25 s
    // later, `notification` posted (none when empty).
    void openLibraryFromPopover(const QString &notification);
    // The tray popover's "Sign in": the onboarding window, with the application brought up.
    void openSignInFromPopover();

    // The account hooks installed by the setup.
    QCoro::Task<> bootstrapHook();
    QCoro::Task<> signedOutHook();

Q_SIGNALS:
    void showMenuBarIconChanged();

private:
    bool isSignedIn() const;
    void observeAppActivation();
    void observeLibrarySceneNotifications();
    void whileLibraryShown(const QString &name, void (VorlaApp::*operation)());
    void onWindowAppeared(const QString &identifier);
    void onWindowDisappeared(const QString &identifier);
    void applyDarkAppearance();
    void startSignedInServices();
    void startPushSignedInUpdate();
    QCoro::Task<> reopenLibraryTask();
    QCoro::Task<> refreshSessionAndRouteTask();
    QCoro::Task<> appBecameActiveTask();
    QCoro::Task<> identifyUserTask();
    QCoro::Task<> postAfterPopoverDelay(QString notification);

    VorlaAppEnvironment m_env;
    QPointer<WindowRouter> m_windows;

    MacPushService *m_pushService = nullptr;
    FirstSessionJourney *m_firstSessionJourney = nullptr;
    CaptureManager *m_captureManager = nullptr;
    HotkeyManager *m_hotkeyManager = nullptr;
    AuthManager *m_authManager = nullptr;
    LibraryStore *m_libraryStore = nullptr;
    CloudSyncService *m_cloudSync = nullptr;
    SoftwareUpdater *m_softwareUpdater = nullptr;
    DeveloperFlags *m_developerFlags = nullptr;
    SavedSamplesService *m_savedSamplesService = nullptr;
    LibraryService *m_libraryService = nullptr;
    PortfolioService *m_portfolioService = nullptr;
    CollectionService *m_collectionService = nullptr;
    OnboardingController *m_onboarding = nullptr;
    OnboardingServices *m_onboardingServices = nullptr;
    AppCommands *m_commands = nullptr;
    WindowFrameMemory *m_libraryFrame = nullptr;
    LibraryPlaceMemory *m_libraryPlace = nullptr;
    MCPStatusService *m_mcpStatus = nullptr;
    bool m_hasPerformedSetup = false;
    bool m_pendingLaunchRoute = false;
    AppDelegate *m_appDelegate = nullptr;
    bool m_showMenuBarIcon = true;
    bool m_libraryContentShown = false;
    bool m_observingActivation = false;
};
