import QtQuick
import QtQuick.Controls
import Vorla.Account
import Vorla.AiTools
import Vorla.Core
import Vorla.App
import Vorla.Capture
import Vorla.CaptureFlow
import Vorla.CollectionsUi
import Vorla.Community
import Vorla.JudgmentUi
import Vorla.Library
import Vorla.LibraryUi
import Vorla.Onboarding
import Vorla.ProfileUi
import Vorla.Rating
import Vorla.Recording
import Vorla.Reference
import Vorla.ReferenceUi
import Vorla.Settings
import Vorla.Sync
import Vorla.UiKit

// The main window's content: the 40-pt title band on top, the navigation rail and the page
// area below it, the reference page over the page area, the status banner, the sheets and the
// leave-upload confirmation. All of its state lives in one LibraryViewModel, made when the
// view is created and gone with it.
Rectangle {
    id: root

    // The application's stores, handed down by the window.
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
    property QtObject recorder
    // Opens and dismisses the application's windows (the settings sign out through it).
    property WindowRouter windowRouter
    property OnboardingController onboarding
    property DeveloperFlags developerFlags
    // Where the window's place is kept across launches (none: it opens on My Vorla).
    property LibraryPlaceMemory placeMemory

    readonly property LibraryViewModel viewModel: model
    readonly property int titleBandHeight: 40
    readonly property int railWidth: 47

    color: "#242424"

    Binding {
        target: model.profilePage
        property: "developerFlags"
        value: root.developerFlags
    }

    LibraryViewModel {
        id: model
        pushService: root.pushService
        firstSessionJourney: root.firstSessionJourney
        judgmentAuth: root.authManager
        softwareUpdater: root.softwareUpdater
        libraryStore: root.libraryStore
        savedSamplesService: root.savedSamplesService
        cloudSync: root.cloudSync
        captureManager: root.captureManager
        libraryService: root.libraryService
        portfolioService: root.portfolioService
        collectionService: root.collectionService
        mcpStatus: root.mcpStatus
        placeMemory: root.placeMemory
    }
    Component.onCompleted: model.appear()

    // Window chrome: the window buttons inside the title band, moving and resizing.
    TrafficLightPositioner {
        id: chrome
        anchors.fill: parent
        // The × beside a reference page's bar closes the page, not the app.
        closesPage: model.reference !== null
        onPageCloseRequested: model.closeReference()
    }

    // Declared rail, band, page area: the keyboard's focus order.
    NavigationRail {
        id: rail
        objectName: "rail"
        y: root.titleBandHeight
        width: root.railWidth
        height: parent.height - root.titleBandHeight
        z: 2
        viewModel: model
        authManager: root.authManager
    }

    LibraryTitleBand {
        id: titleBand
        objectName: "titleBand"
        width: parent.width
        height: root.titleBandHeight
        z: 2
        viewModel: model
        leadingChromeInset: chrome.leadingInset
        trailingChromeInset: chrome.trailingInset
        referenceActions: ReferenceBarActions {
            store: model.reference
            savedSamplesService: root.savedSamplesService
            mcp: root.mcpStatus
            libraryStore: root.libraryStore
            cloudSync: root.cloudSync
            collectionService: root.collectionService
            alerts: model.alerts
        }
        onWidthChanged: model.titleBand.width = width
        Component.onCompleted: model.titleBand.width = width
    }

    // The page area, inset 3 from the trailing and bottom edges.
    ShellRoundedClip {
        id: pageArea
        objectName: "pageArea"
        x: root.railWidth
        y: root.titleBandHeight
        width: parent.width - root.railWidth - 3
        height: parent.height - root.titleBandHeight - 3
        cornerRadius: 10

        Rectangle {
            anchors.fill: parent
            color: ShellPalette.pageBackground

            // The sidebar column: 245 wide, or 0 while hidden (its content stays alive).
            Item {
                id: sidebarColumn
                objectName: "sidebarColumn"
                width: model.sidebarColumnWidth
                height: parent.height
                clip: true
                enabled: width === 245
                visible: width > 0
                Accessible.ignored: width === 0

                LibrarySidebar {
                    objectName: "LibrarySidebar"
                    anchors.right: parent.right
                    width: 245
                    height: parent.height
                    bindings: model
                    libraryStore: root.libraryStore
                    savedSamplesService: root.savedSamplesService
                    libraryService: root.libraryService
                    captureManager: root.captureManager
                    cloudSync: root.cloudSync
                    collectionService: root.collectionService
                    updater: root.softwareUpdater
                    opacity: model.selectedCaseName === "settings" ? 0 : 1
                    enabled: model.selectedCaseName !== "settings"
                    Accessible.ignored: model.selectedCaseName === "settings"
                    onRecordRequested: model.openRecorderFromSidebar()
                    onSearchRequested: model.focusLibrarySearch()
                    onNewCollectionRequested: model.createCollection()
                }
                Loader {
                    anchors.right: parent.right
                    width: 245
                    height: parent.height
                    active: model.selectedCaseName === "settings"
                    sourceComponent: SettingsSidebar {
                        objectName: "SettingsSidebar"
                        page: model.settingsPage
                        isAdmin: root.authManager !== null && root.authManager.isAdmin
                        onPageChosen: page => model.settingsPage = page
                        onClosed: model.closeSettings()
                    }
                }
            }
            Rectangle {
                objectName: "sidebarRule"
                x: sidebarColumn.width
                width: sidebarColumn.width > 0 ? 1 : 0
                height: parent.height
                color: "#242424"
            }

            // The main column: a full page, or the library content.
            Rectangle {
                id: mainColumn
                objectName: "mainColumn"
                x: sidebarColumn.width + (sidebarColumn.width > 0 ? 1 : 0)
                width: parent.width - x
                height: parent.height
                color: "#181818"
                clip: true

                Loader {
                    id: page
                    objectName: "pageLoader"
                    y: banner.height
                    width: parent.width
                    height: parent.height - banner.height
                    visible: !model.reference
                    readonly property string identity: mainComponent.key + "/" + model.pageContent.identity
                    sourceComponent: mainComponent.component
                    // A page keyed by a value (one collection or another) starts afresh.
                    onIdentityChanged: { active = false; active = true }
                }

                // Made between frames: the first reference page of a session takes a moment to
                // build, and its loading state shows in its place meanwhile.
                Loader {
                    id: referencePage
                    objectName: "referencePage"
                    y: banner.height
                    width: parent.width
                    height: parent.height - banner.height
                    active: model.reference !== null
                    asynchronous: true
                    sourceComponent: ReferenceWorkspace {
                        objectName: "ReferenceWorkspace"
                        store: model.reference
                        mcp: root.mcpStatus
                        alerts: model.alerts
                    }
                }

                // The reference page while it is being made. It takes the clicks meant for a
                // page that is not shown yet, so none lands on the picture once it is.
                Rectangle {
                    objectName: "referencePageLoading"
                    y: banner.height
                    width: parent.width
                    height: parent.height - banner.height
                    visible: referencePage.active && referencePage.status !== Loader.Ready
                    color: "#181818"

                    MouseArea {
                        anchors.fill: parent
                        acceptedButtons: Qt.AllButtons
                        hoverEnabled: true
                        onWheel: wheel => wheel.accepted = true
                    }
                    ShellSpinner {
                        anchors.centerIn: parent
                        width: 20
                        height: 20
                        color: ShellPalette.mutedText
                    }
                }

                LibraryStatusBanner {
                    id: banner
                    objectName: "statusBannerArea"
                    width: parent.width
                    banner: model.statusBanner
                    syncing: model.isSyncing
                    onRetry: model.retrySync()
                }

                DetailPanel {
                    id: detailPanel
                    objectName: "detailPanel"
                    width: 400
                    height: parent.height
                    x: model.isDetailPresented ? parent.width - width : parent.width
                    opacity: model.isDetailPresented ? 1 : 0
                    visible: opacity > 0
                    content: model.isDetailPresented ? root.pages[model.pageContent.name] : null
                    onClose: model.clearDetailSelection()
                    Behavior on x { enabled: !MotionPreference.reduceMotion; SpringAnimation { spring: 4; damping: 0.5; epsilon: 0.5 } }
                    Behavior on opacity { enabled: !MotionPreference.reduceMotion; NumberAnimation { duration: 200 } }
                }
            }
        }
    }

    // Escape: the reference page's steps, else the detail panel's close.
    Shortcut {
        sequences: ["Escape"]
        enabled: model.reference !== null || model.isDetailPresented
        onActivated: model.handleEscape()
    }

    // What the main column shows: a full page, the collection pane or the library content.
    QtObject {
        id: mainComponent
        readonly property string key: model.isFullPage ? model.pageContent.name
                                      : collectionPane.shows ? "collectionPane"
                                      : model.pageContent.name === "CollectionDetailView" ? "CollectionDetailView"
                                      : "LibraryContent"
        readonly property Component component: key === "collectionPane" ? collectionPane.component
                                                : key === "LibraryContent" ? libraryContent
                                                : root.pages[key]
    }
    Component {
        id: libraryContent
        LibraryContent {
            objectName: "LibraryContent"
            libraryStore: root.libraryStore
            cloudSync: root.cloudSync
            savedSamplesService: root.savedSamplesService
            libraryService: root.libraryService
            bindings: model
            sidebarCase: model.selectedCaseName
            sidebarCategoryName: model.selectedSidebar ? model.selectedSidebar.categoryName : ""
            sidebarProjectID: model.selectedSidebar ? model.selectedSidebar.projectID : ""
            portfolioError: model.portfolioError
            collectionsView: collectionsViewComponent
            boardCard: boardCardComponent
            portfolioItemCard: portfolioItemCardComponent
            onNavigateToUpload: model.selectCase("upload")
            onReloadPortfolioProjects: model.reloadPortfolioProjects()
            onCreateCollection: model.createCollection()
            onCreateProject: model.createProject()
        }
    }
    Component {
        id: portfolioItemCardComponent
        PortfolioItemCard {}
    }
    Component {
        id: collectionsViewComponent
        LibraryCollectionsView {
            objectName: "LibraryCollectionsView"
            collectionService: root.collectionService
        }
    }
    Component {
        id: boardCardComponent
        LibraryBoardCard {}
    }

    // The library's Collections tab with a collection chosen but not loaded: progress, or the
    // load's failure with a retry.
    QtObject {
        id: collectionPane
        readonly property bool shows: model.collectionPane !== LibraryViewModel.NoCollectionPane
        readonly property Component component: model.collectionPane === LibraryViewModel.CollectionFailed
                                               ? collectionError : collectionProgress
    }
    Component {
        id: collectionError
        Item {
            LibraryLoadError {
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 420)
                message: model.collectionError
                onRetry: model.retryCollection()
            }
        }
    }
    Component {
        id: collectionProgress
        Item {
            BusyIndicator {
                anchors.centerIn: parent
                running: true
            }
        }
    }

    // The page for each name of LibraryViewModel.pageContent.
    readonly property var pages: ({
        "UploadPageView": uploadPage,
        "SettingsView": settingsPage,
        "RateView": ratePage,
        "NotificationsPage": notificationsPage,
        "FindPeoplePage": findPeoplePage,
        "AnnotationsPage": annotationsPage,
        "DesignJudgmentView": judgmentPage,
        "AIToolsView": aiToolsPage,
        "DiscoverView": discoverPage,
        "VorlaProfileView": profilePage,
        "CollectionDetailView": collectionPage,
        "PortfolioItemDetail": portfolioItemPage,
        "SavedSampleDetail": savedSamplePage,
        "LibraryDetail": libraryDetailPage
    })

    // The upload page; while a capture flow is under way it gives its whole area to the capture
    // panel in its embedded layout.
    Component {
        id: uploadPage
        UploadPageView {
            captureManager: root.captureManager
            cloudSyncService: root.cloudSync
            libraryStore: root.libraryStore
            portfolioService: root.portfolioService
            isIntroduction: model.pageContent.arguments.isIntroduction === true
            introductoryRatingCount: model.pageContent.arguments.introductoryRatingCount || 0
            onSkipIntroduction: model.skipUploadIntroduction()
        }
    }
    Component {
        id: settingsPage
        SettingsView {
            objectName: "SettingsView"
            page: model.settingsPage
            isAdmin: root.authManager !== null && root.authManager.isAdmin
            captureManager: root.captureManager
            alerts: model.alerts
            cloudSync: root.cloudSync
            pushService: root.pushService
            softwareUpdater: root.softwareUpdater
            authManager: root.authManager
            windowRouter: root.windowRouter
            onboarding: root.onboarding
            developerFlags: root.developerFlags
            qrCard: Component { IPhoneAppQRCard {} }
        }
    }
    Component {
        id: ratePage
        RateView {
            store: model.rateStore
            introduction: model.pageContent.arguments.introduction ?? null
            onContinueIntroduction: model.continueRatingIntroduction()
        }
    }
    Component {
        id: notificationsPage
        NotificationsPage { inbox: model.pageContent.arguments.inbox ?? null }
    }
    Component {
        id: findPeoplePage
        FindPeoplePage {}
    }
    Component {
        id: annotationsPage
        AnnotationsPage {
            objectName: "AnnotationsPage"
            username: root.authManager ? root.authManager.username : ""
        }
    }
    Component {
        id: judgmentPage
        DesignJudgmentView {
            objectName: "DesignJudgmentView"
            store: root.viewModel.judgmentStore
        }
    }
    Component {
        id: aiToolsPage
        AIToolsView {
            objectName: "AIToolsView"
            mcp: root.mcpStatus
            libraryStore: root.libraryStore
        }
    }
    Component {
        id: discoverPage
        DiscoverView { store: model.discoverStore; savedSamplesService: root.savedSamplesService }
    }
    Component {
        id: profilePage
        VorlaProfileView {
            objectName: "VorlaProfileView"
            store: model.profilePage
            phoneBanner: IPhoneAppBanner { authManager: root.authManager }
        }
    }
    Component {
        id: collectionPage
        CollectionDetailView {
            objectName: "CollectionDetailView"
            collection: model.pageContent.arguments.collection
            searchQuery: model.pageContent.arguments.searchQuery ?? ""
            collectionService: root.collectionService
            authManager: root.authManager
            captureManager: root.captureManager
            alerts: model.alerts
        }
    }
    Component {
        id: portfolioItemPage
        PortfolioItemDetail {
            objectName: "PortfolioItemDetail"
            libraryService: root.libraryService
            itemID: model.pageContent.arguments.itemID ?? ""
            items: model.pageContent.arguments.items
            onCategoryUpdated: model.portfolioCategoryUpdated()
        }
    }
    Component {
        id: savedSamplePage
        SavedSampleDetail {
            objectName: "SavedSampleDetail"
            service: root.savedSamplesService
            savedSampleID: model.pageContent.arguments.savedSampleID ?? ""
            judgeButton: judgeDesignButton
        }
    }
    Component {
        id: libraryDetailPage
        LibraryDetail {
            objectName: "LibraryDetail"
            sampleID: model.pageContent.arguments.sampleID ?? ""
            libraryStore: root.libraryStore
            cloudSync: root.cloudSync
            collectionService: root.collectionService
            authManager: root.authManager
            alerts: model.alerts
            judgeButton: judgeDesignButton
            onCollectionPickerRequested: sampleId => collectionPicker.present(sampleId, this)
        }
    }
    Component {
        id: judgeDesignButton
        JudgeDesignButton {}
    }

    // The collection picker of the design editor, made afresh for each presentation; when it
    // closes, the editor that asked reloads its collections.
    Loader {
        id: collectionPicker
        objectName: "collectionPickerHost"
        property string sampleId
        property Item requester
        function present(sampleId, requester) {
            collectionPicker.sampleId = sampleId
            collectionPicker.requester = requester
            active = true
        }
        function ended() {
            if (requester)
                requester.refreshMemberCollections()
            requester = null
            active = false
        }
        active: false
        sourceComponent: Item {
            CollectionPickerSheet {
                objectName: "collectionPickerSheet"
                sampleId: collectionPicker.sampleId
                collectionService: root.collectionService
                alerts: model.alerts
                Component.onCompleted: open()
                onDismissed: Qt.callLater(collectionPicker.ended)
            }
        }
    }

    // The creation sheets, made afresh for each presentation while their flags are set;
    // closing one clears its flag.
    Loader {
        objectName: "newCollectionSheetHost"
        active: model.isCreatingCollection
        sourceComponent: Item {
            NewCollectionSheet {
                objectName: "newCollectionSheet"
                collectionService: root.collectionService
                bindings: model
                offersUpload: true
                Component.onCompleted: open()
                onDismissed: Qt.callLater(() => model.isCreatingCollection = false)
            }
        }
    }
    Loader {
        objectName: "newProjectSheetHost"
        active: model.isCreatingProject
        sourceComponent: Item {
            NewProjectSheet {
                objectName: "newProjectSheet"
                portfolioService: root.portfolioService
                bindings: model
                alerts: model.alerts
                Component.onCompleted: open()
                onDismissed: Qt.callLater(() => model.isCreatingProject = false)
            }
        }
    }

    // The trim sheet, made afresh for each finished recording; closing it clears the recording.
    Loader {
        objectName: "recordingTrimSheetHost"
        active: !!root.recorder && root.recorder.finished !== undefined
        sourceComponent: Item {
            RecordingTrimSheet {
                objectName: "recordingTrimSheet"
                model: TrimSheetModel {
                    username: root.authManager ? root.authManager.username : ""
                    alerts: root.viewModel.alerts
                    Component.onCompleted: recording = root.recorder.finished
                }
                Component.onCompleted: open()
                onDismissed: Qt.callLater(() => root.recorder.clearFinished())
            }
        }
    }

    // The account menu over the whole window, beside the avatar; a click anywhere else closes it.
    Item {
        objectName: "accountMenuLayer"
        anchors.fill: parent
        z: 10
        visible: opacity > 0
        opacity: model.rail.showAccountMenu ? 1 : 0
        Behavior on opacity { enabled: !MotionPreference.reduceMotion; NumberAnimation { duration: 120 } }

        MouseArea {
            objectName: "accountMenuBackdrop"
            anchors.fill: parent
            onClicked: model.rail.showAccountMenu = false
        }
        AccountMenu {
            objectName: "accountMenu"
            x: 46
            y: parent.height - height - 4
            checkForUpdates: () => model.rail.checkForUpdates()
            signOut: () => model.rail.signOut()
            onSettings: model.rail.openSettings()
            onDismiss: model.rail.showAccountMenu = false
        }
    }

    // Designs dragged over the window: the overlay, and the drop handed to the model.
    DropOverlay {
        objectName: "dropOverlay"
        anchors.fill: parent
        z: 20
        shown: model.drop.isTargeted
        title: model.drop.title
        subtitle: model.drop.subtitle
    }
    DropArea {
        objectName: "dropArea"
        anchors.fill: parent
        z: 21
        // The upload page takes its own drops while it shows its drop zone.
        enabled: !(page.item && page.item.objectName === "UploadPageView" && !page.item.isCaptureFlowActive)
        onEntered: drag => {
            model.drop.isTargeted = true
            drag.accept(Qt.CopyAction)
        }
        onExited: model.drop.isTargeted = false
        onDropped: drop => {
            model.drop.isTargeted = false
            const imageFormat = drop.formats.find(format => format.startsWith("image/"))
            const imageData = imageFormat ? drop.getDataAsArrayBuffer(imageFormat) : undefined
            if (model.drop.handleDrop(drop.hasUrls ? drop.urls : [], imageData))
                drop.accept(Qt.CopyAction)
            else
                drop.accepted = false
        }
    }
    ShellToast {
        id: dropToast
        objectName: "dropMessage"
    }
    Connections {
        target: model.drop
        function onMessageChanged() {
            if (model.drop.message !== "") {
                dropToast.show(model.drop.message, 4000)
                model.drop.clearMessage()
            }
        }
    }

    // The leave-upload confirmation and any other question the window asks.
    ShellAlert {
        presenter: model.alerts
    }
}
