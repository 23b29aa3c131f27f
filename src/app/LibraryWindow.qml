import QtQuick
import QtQuick.Controls
import Vorla.Account
import Vorla.AiTools
import Vorla.App
import Vorla.Capture
import Vorla.Core
import Vorla.Library
import Vorla.LibraryUi
import Vorla.Onboarding
import Vorla.StepControls
import Vorla.Sync
import Vorla.UiKit

// The "library" window, the main window: a frameless window whose content is LibraryView
// behind the sign-in gate, with the menu commands. Signing out closes it for the onboarding
// window.
ApplicationWindow {
    id: root
    objectName: "library"
    title: gate.contentItem && gate.contentItem.viewModel ? gate.contentItem.viewModel.windowTitle : "Vorla"
    width: 1060
    height: 700
    color: "#242424"

    property FirstSessionJourney firstSessionJourney
    property MacPushService pushService
    property AuthManager authManager
    property LibraryStore libraryStore
    property CloudSyncService cloudSync
    property SoftwareUpdater softwareUpdater
    property SavedSamplesService savedSamplesService
    property CaptureManager captureManager
    property LibraryService libraryService
    property PortfolioService portfolioService
    property CollectionService collectionService
    property MCPStatusService mcpStatus
    property OnboardingController onboarding
    // The developer page's switches that live for the process.
    property DeveloperFlags developerFlags
    property AppCommands commands
    // Where the window stood and how large it was, kept across launches.
    property WindowFrameMemory frameMemory
    // The place the window showed, kept across launches.
    property LibraryPlaceMemory placeMemory
    // Set once the kept frame is applied: the sizes the window starts with are not the user's.
    property bool frameRestored: false
    // Opens and closes the application's windows (a WindowRouter).
    property WindowRouter windowRouter
    // The screen recorder: the library view presents the trim sheet for its finished recording.
    property QtObject recorder
    // The local service the app runs, when it runs one.
    property LocalServiceLauncher localService
    // Why the local service did not start, or that it keeps stopping (with its log's path);
    // empty when all is well.
    property string serviceProblem: localService ? localService.problem : ""

    readonly property bool settling: authManager !== null
                                     && (authManager.phase === AuthManager.AuthPhase.awaitingInitialSession
                                         || authManager.phase === AuthManager.AuthPhase.bootstrapping)
    readonly property bool signedIn: authManager !== null && authManager.phase === AuthManager.AuthPhase.ready

    // The menu commands in menu order.
    readonly property list<Action> commandActions: [settingsAction, checkForUpdatesAction, quitAction,
                                                   newScreenshotAction, newRecordingAction, uploadImageAction]

    Component.onCompleted: {
        if (frameMemory)
            frameMemory.restore(root)
        frameRestored = true
    }
    function rememberFrame() {
        if (frameRestored && visible && frameMemory)
            frameMemory.remember(root)
    }
    onXChanged: rememberFrame()
    onYChanged: rememberFrame()
    onWidthChanged: rememberFrame()
    onHeightChanged: rememberFrame()

    Action {
        id: settingsAction
        text: "Settings…"
        shortcut: root.commands ? root.commands.settingsShortcut : ""
        onTriggered: root.commands.openSettings()
    }
    Action {
        id: checkForUpdatesAction
        text: "Check for Updates..."
        enabled: root.commands !== null && root.commands.checkForUpdatesEnabled
        onTriggered: root.commands.checkForUpdates()
    }
    Action {
        id: quitAction
        text: "Quit"
        shortcut: root.commands ? root.commands.quitShortcut : ""
        onTriggered: root.commands.quit()
    }
    Action {
        id: newScreenshotAction
        text: "New Screenshot"
        enabled: root.commands !== null && root.commands.newScreenshotEnabled
        onTriggered: root.commands.newScreenshot()
    }
    Action {
        id: newRecordingAction
        text: "New Recording"
        onTriggered: root.commands.newRecording()
    }
    Action {
        id: uploadImageAction
        text: "Upload Image…"
        shortcut: root.commands ? root.commands.uploadImageShortcut : ""
        onTriggered: root.commands.uploadImage()
    }

    // The kit's own menus: dark like the rest of the window, whatever the desktop's style.
    menuBar: ShellMenuBar {
        objectName: "menuBar"
        ShellMenu {
            objectName: "appMenu"
            title: "Vorla"
            ShellMenuItem { action: settingsAction; shortcut: settingsAction.shortcut }
            ShellMenuSeparator {}
            ShellMenuItem { action: checkForUpdatesAction }
            ShellMenuSeparator {}
            ShellMenuItem { objectName: "quitItem"; action: quitAction; shortcut: quitAction.shortcut }
        }
        ShellMenu {
            objectName: "fileMenu"
            title: "File"
            ShellMenuItem { action: newScreenshotAction }
            ShellMenuItem { action: newRecordingAction }
            ShellMenuItem { action: uploadImageAction; shortcut: uploadImageAction.shortcut }
        }
    }

    AuthenticatedLibraryGate {
        id: gate
        objectName: "libraryGate"
        anchors.fill: parent
        authManager: root.authManager
        openWindow: identifier => { if (root.windowRouter) root.windowRouter.openWindow(identifier) }
        dismissWindow: identifier => { if (root.windowRouter) root.windowRouter.dismissWindow(identifier) }
        content: libraryView
    }

    Component {
        id: libraryView
        LibraryView {
            firstSessionJourney: root.firstSessionJourney
            pushService: root.pushService
            authManager: root.authManager
            libraryStore: root.libraryStore
            cloudSync: root.cloudSync
            softwareUpdater: root.softwareUpdater
            savedSamplesService: root.savedSamplesService
            captureManager: root.captureManager
            libraryService: root.libraryService
            portfolioService: root.portfolioService
            collectionService: root.collectionService
            mcpStatus: root.mcpStatus
            recorder: root.recorder
            windowRouter: root.windowRouter
            onboarding: root.onboarding
            developerFlags: root.developerFlags
            placeMemory: root.placeMemory
        }
    }

    // The message's fill is faint: an opaque plate keeps the page behind it from showing through.
    Rectangle {
        z: 10
        visible: root.serviceProblem.length > 0
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottomMargin: 24
        width: Math.min(parent.width - 48, 640)
        height: problemMessage.height
        radius: problemMessage.radius
        color: root.color

        OnboardingMessage {
            id: problemMessage
            objectName: "serviceProblem"
            width: parent.width
            text: root.serviceProblem
        }
    }

    // What a check for updates that the user asked for found.
    ShellAlert {
        objectName: "updateAlert"
        presenter: root.softwareUpdater ? root.softwareUpdater.alerts : null
    }

    // A link no web browser could open, from any page of the window.
    UnopenedLinkNotice {
        id: unopenedLinks
        window: root
    }
    ShellUnopenedLinkBanner {
        notice: unopenedLinks
    }
}
