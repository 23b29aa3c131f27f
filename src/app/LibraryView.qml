import QtQuick
import QtQuick.Controls
import Vorla.Account
import Vorla.App
import Vorla.Capture
import Vorla.Library
import Vorla.Onboarding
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

    readonly property LibraryViewModel viewModel: model
    readonly property int titleBandHeight: 40
    readonly property int railWidth: 47

    color: "#242424"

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
    }
    Component.onCompleted: model.appear()

    // Window chrome: the window buttons inside the title band, moving and resizing.
    TrafficLightPositioner {
        id: chrome
        anchors.fill: parent
    }

    Column {
        anchors.fill: parent
        spacing: 0

        // The title band: the toolbar and the reference title go here.
        Item {
            id: titleBand
            objectName: "titleBand"
            width: parent.width
            height: root.titleBandHeight
            z: 2
            onWidthChanged: model.bandWidth = width

            Text {
                objectName: "pageTitle"
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width - chrome.leadingInset - chrome.trailingInset - 2 * root.railWidth)
                text: model.windowTitle
                color: ShellPalette.titleText
                font: ShellFont.font(13, Font.DemiBold)
                elide: Text.ElideRight
                Accessible.role: Accessible.TitleBar
            }
        }

        Row {
            width: parent.width
            height: parent.height - root.titleBandHeight
            spacing: 0

            // The navigation rail.
            Item {
                id: rail
                objectName: "rail"
                width: root.railWidth
                height: parent.height
                z: 2
            }

            // The page area, inset 3 from the trailing and bottom edges.
            ShellRoundedClip {
                id: pageArea
                objectName: "pageArea"
                width: parent.width - root.railWidth - 3
                height: parent.height - 3
                cornerRadius: 10

                Rectangle {
                    anchors.fill: parent
                    color: ShellPalette.pageBackground

                    Loader {
                        id: page
                        objectName: "pageLoader"
                        anchors.fill: parent
                        visible: !model.reference
                        readonly property string identity: model.pageContent.name + "/" + model.pageContent.identity
                        sourceComponent: collectionPane.shows ? collectionPane.component : pages[model.pageContent.name]
                        // A page keyed by a value (one collection or another) starts afresh.
                        onIdentityChanged: { active = false; active = true }
                    }

                    Loader {
                        objectName: "referencePage"
                        anchors.fill: parent
                        active: model.reference !== null
                        sourceComponent: PlaceholderPage {
                            pageName: "ReferenceWorkspace"
                            title: model.reference ? model.reference.title : ""
                            note: model.reference ? "Opened from " + model.reference.entryOrigin : ""
                        }
                    }

                    LibraryStatusBanner {
                        objectName: "statusBannerArea"
                        width: parent.width
                        banner: model.statusBanner
                        syncing: model.isSyncing
                        onRetry: model.retrySync()
                    }
                }
            }
        }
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

    // The page for each name of LibraryViewModel.pageContent. Each entry stands in for its
    // page until the page's own view arrives.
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

    Component {
        id: uploadPage
        PlaceholderPage {
            pageName: "UploadPageView"
            title: "Upload"
            pageArguments: model.pageContent.arguments
            note: pageArguments.isIntroduction ? "Your first upload, after " + pageArguments.introductoryRatingCount + " ratings."
                                           : "Add a design from a screenshot or an image file."
        }
    }
    Component {
        id: settingsPage
        PlaceholderPage { pageName: "SettingsView"; title: "Settings"; pageArguments: model.pageContent.arguments }
    }
    Component {
        id: ratePage
        PlaceholderPage {
            pageName: "RateView"
            title: "Rate"
            pageArguments: model.pageContent.arguments
            note: pageArguments.introduction ? "Rate a few designs to get started." : ""
        }
    }
    Component {
        id: notificationsPage
        PlaceholderPage { pageName: "NotificationsPage"; title: "Notifications"; pageArguments: model.pageContent.arguments }
    }
    Component {
        id: findPeoplePage
        PlaceholderPage { pageName: "FindPeoplePage"; title: "Find people" }
    }
    Component {
        id: annotationsPage
        PlaceholderPage { pageName: "AnnotationsPage"; title: "Annotations" }
    }
    Component {
        id: judgmentPage
        PlaceholderPage { pageName: "DesignJudgmentView"; title: "Design Judgment" }
    }
    Component {
        id: aiToolsPage
        PlaceholderPage { pageName: "AIToolsView"; title: "AI tools" }
    }
    Component {
        id: discoverPage
        PlaceholderPage { pageName: "DiscoverView"; title: "Discover" }
    }
    Component {
        id: profilePage
        PlaceholderPage { pageName: "VorlaProfileView"; title: "My Vorla" }
    }
    Component {
        id: collectionPage
        PlaceholderPage {
            pageName: "CollectionDetailView"
            title: model.selectedCollectionName
            pageArguments: model.pageContent.arguments
        }
    }
    Component {
        id: portfolioItemPage
        PlaceholderPage { pageName: "PortfolioItemDetail"; title: model.pageTitle; pageArguments: model.pageContent.arguments }
    }
    Component {
        id: savedSamplePage
        PlaceholderPage { pageName: "SavedSampleDetail"; title: model.pageTitle; pageArguments: model.pageContent.arguments }
    }
    Component {
        id: libraryDetailPage
        PlaceholderPage { pageName: "LibraryDetail"; title: model.pageTitle; pageArguments: model.pageContent.arguments }
    }

    // The creation sheets, shown while their flags are set; closing one clears its flag.
    PlaceholderSheet {
        id: newCollectionSheet
        objectName: "newCollectionSheet"
        title: "New collection"
        note: "Collections arrive in a later version."
        onDismissed: model.isCreatingCollection = false
    }
    PlaceholderSheet {
        id: newProjectSheet
        objectName: "newProjectSheet"
        title: "New project"
        note: "Portfolio projects arrive in a later version."
        onDismissed: model.isCreatingProject = false
    }
    Connections {
        target: model
        function onIsCreatingCollectionChanged() {
            if (model.isCreatingCollection)
                newCollectionSheet.open()
            else
                newCollectionSheet.close()
        }
        function onIsCreatingProjectChanged() {
            if (model.isCreatingProject)
                newProjectSheet.open()
            else
                newProjectSheet.close()
        }
    }

    // The leave-upload confirmation and any other question the window asks.
    ShellAlert {
        presenter: model.alerts
    }
}
