import QtQuick
import QtQuick.Controls
import Vorla.Account
import Vorla.Capture
import Vorla.Core
import Vorla.Onboarding
import Vorla.Settings
import Vorla.Sync
import Vorla.UiKit

// The detail area of the main window while the settings are open: the selected page under its
// heading in a scrolling column at most 800 wide. Made when the settings open, with the page;
// its SettingsViewModel holds the pages' state until they close.
//
// The main window hands in what lives in the application: its alert presenter, the cloud
// sync service, the account, the window router (`windowRouter`), the onboarding controller,
// the developer flags, its push service
// (`pushService`: enabled, busy, error, requestEnable/Disable/Refresh()), its updater
// (`softwareUpdater`: canCheckForUpdates, checkForUpdates(), adminSimulateUpdate) and the QR
// card of the iPhone app (`qrCard`).
Rectangle {
    id: root

    property string page: "general"
    property bool isAdmin: false
    property CaptureManager captureManager
    property AlertPresenter alerts
    property CloudSyncService cloudSync
    property AuthManager authManager
    property WindowRouter windowRouter
    property OnboardingController onboarding
    property DeveloperFlags developerFlags
    property QtObject pushService
    property QtObject softwareUpdater
    property Component qrCard

    readonly property SettingsViewModel viewModel: model

    color: ShellPalette.pageBackground

    SettingsViewModel {
        id: model
        page: root.page
        isAdmin: root.isAdmin
        capture.captureManager: root.captureManager
        alerts: root.alerts
        cloudSync: root.cloudSync
        authManager: root.authManager
        windowRouter: root.windowRouter
        onboarding: root.onboarding
        developerFlags: root.developerFlags
    }
    Component.onCompleted: model.appear()

    readonly property var contents: ({
        "general": generalPage,
        "account": accountPage,
        "notifications": notificationsPage,
        "capture": capturePage,
        "iPhone": iPhonePage,
        "apiKey": apiKeyPage,
        "aiTools": aiToolsPage,
        "skills": skillsPage,
        "admin": adminPage
    })

    Flickable {
        id: scroller
        objectName: "settingsScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        Column {
            id: column
            objectName: "pageColumn"
            width: Math.min(800, scroller.width)
            x: (scroller.width - width) / 2
            leftPadding: 40
            rightPadding: 40
            topPadding: 44
            bottomPadding: 56
            spacing: 28

            Text {
                objectName: "pageHeading"
                width: column.width - 80
                bottomPadding: 4
                textFormat: Text.PlainText
                text: model.title
                color: ShellPalette.titleText
                font: ShellFont.font(22, Font.DemiBold)
                wrapMode: Text.Wrap
            }
            Loader {
                objectName: "pageContent"
                width: column.width - 80
                active: model.showsPageContent
                sourceComponent: root.contents[model.page]
            }
        }
    }

    Component {
        id: generalPage
        SettingsGeneralPage { settings: model; softwareUpdater: root.softwareUpdater }
    }
    Component {
        id: notificationsPage
        NotificationSettingsSection { settings: model; reminders: root.pushService }
    }
    Component {
        id: capturePage
        Column {
            spacing: 28
            SettingsKeyboardSection { width: parent.width; settings: model }
            SettingsScreenCaptureSection { width: parent.width; settings: model }
        }
    }
    Component {
        id: iPhonePage
        SettingsIPhonePage { qrCard: root.qrCard }
    }
    Component {
        id: aiToolsPage
        SettingsAIToolsPage { settings: model }
    }
    Component {
        id: apiKeyPage
        SettingsOpenAIKeyPage { keyModel: model.openAIKey }
    }
    Component {
        id: skillsPage
        SettingsSkillFilesPage { settings: model; cloudSync: root.cloudSync }
    }
    Component {
        id: accountPage
        SettingsAccountPage { account: model.account }
    }
    Component {
        id: adminPage
        SettingsAdminPage { admin: model.admin; softwareUpdater: root.softwareUpdater }
    }
}
