import QtQuick
import QtQuick.Controls
import Vorla.UiKit
import Vorla.Judgment
import Vorla.JudgmentUi

// The judgment page of the main window: the workspace while a judgment is open, otherwise the
// hub with the draft card, the design to judge next (or the history tab) and the data
// settings. Coming on screen it loads the store and, on the designs tab, opens the next
// judgment at once.
Rectangle {
    id: root

    required property JudgmentStore store
    property bool showSettings: false
    property string inspected
    property alias search: history.search

    color: ShellPalette.pageBackground

    JudgmentHubPresenter {
        id: hub
        store: root.store
    }
    AlertPresenter { id: pageAlerts }

    Component.onCompleted: hub.open()

    Loader {
        anchors.fill: parent
        active: root.store.isWorkspaceOpen
        sourceComponent: JudgmentWorkspaceView {
            store: root.store
            alerts: pageAlerts
        }
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        visible: !root.store.isWorkspaceOpen
        contentHeight: column.height + 64
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        Column {
            id: column
            width: Math.min(1100, scroller.width - 64)
            x: (scroller.width - width) / 2
            y: 32
            spacing: 28

            Item {
                width: parent.width
                height: tabButton.height
                Text {
                    objectName: "judgmentHubSubtitle"
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: hub.subtitle
                    color: ShellPalette.secondaryText
                    font: ShellFont.font(12)
                }
                Row {
                    anchors.right: parent.right
                    spacing: 16
                    ShellButton {
                        id: tabButton
                        objectName: "judgmentHubTab"
                        text: hub.tabButtonText
                        systemImage: hub.tabButtonSymbol
                        onClicked: hub.toggleTab()
                    }
                    ShellIconButton {
                        objectName: "judgmentHubSettings"
                        anchors.verticalCenter: parent.verticalCenter
                        systemImage: "slider.horizontal.3"
                        help: "Judgment data settings"
                        Accessible.name: "Data settings"
                        isEnabled: hub.settingsEnabled
                        onClicked: root.showSettings = true
                    }
                }
            }

            JudgmentErrorBanner {
                width: parent.width
                visible: root.store.error.length > 0
                message: root.store.error
                onDismissed: root.store.error = ""
            }

            Text {
                width: parent.width
                visible: root.store.localSaveError.length > 0
                textFormat: Text.PlainText
                text: root.store.localSaveError
                wrapMode: Text.Wrap
                color: ShellPalette.warning
                font: ShellFont.font(12)
            }

            Column {
                width: parent.width
                visible: hub.mainArea === JudgmentHubPresenter.MainArea.Opening
                height: visible ? 240 : 0
                spacing: 8
                ShellSpinner { anchors.horizontalCenter: parent.horizontalCenter }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Opening your judgments…"
                    color: ShellPalette.secondaryText
                    font: ShellFont.font(12)
                }
            }

            LibraryLoadError {
                objectName: "judgmentHubLoadError"
                width: parent.width
                visible: hub.mainArea === JudgmentHubPresenter.MainArea.LoadFailed
                message: "Couldn’t load Design Judgment."
                onRetry: root.store.requestLoad()
            }

            ShellEmptyState {
                objectName: "judgmentHubUnavailable"
                width: parent.width
                visible: hub.mainArea === JudgmentHubPresenter.MainArea.Unavailable
                icon: "text.bubble"
                title: "Not available for this account yet"
                message: "Your saved references and quick ratings are still available."
            }

            Rectangle {
                objectName: "judgmentDraftCard"
                width: parent.width
                height: 72
                visible: hub.mainArea === JudgmentHubPresenter.MainArea.Tabs && root.store.hasDraft
                radius: 12
                color: "#1e1e1e"
                border.width: 1
                border.color: "#292929"
                Row {
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 16
                    Rectangle {
                        width: 40
                        height: 40
                        radius: 10
                        color: "#2f2f2f"
                        ShellGlyph { anchors.centerIn: parent; name: "square.and.pencil"; size: 15; color: "#f8f8f8" }
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 3
                        Text {
                            text: "Pick up where you left off"
                            color: "#f8f8f8"
                            font: ShellFont.font(13.5, Font.Medium)
                        }
                        Text {
                            textFormat: Text.PlainText
                            text: hub.draftDesignName
                            color: "#888888"
                            font: ShellFont.font(12)
                        }
                    }
                }
                ShellButton {
                    objectName: "judgmentResumeDraft"
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    kind: ShellButtonStyle.Primary
                    text: "Resume judgment"
                    enabled: !root.store.isWorking
                    onClicked: root.store.requestResume()
                }
            }

            Column {
                id: designsTab
                width: parent.width
                spacing: 20
                visible: hub.mainArea === JudgmentHubPresenter.MainArea.Tabs && !hub.isHistoryTab

                LibraryLoadError {
                    width: parent.width
                    visible: hub.designsState === JudgmentHubPresenter.DesignsState.Failed
                    message: root.store.designsError
                    onRetry: root.store.requestDesigns()
                }
                Column {
                    width: parent.width
                    visible: hub.designsState === JudgmentHubPresenter.DesignsState.Loading
                    height: visible ? 360 : 0
                    spacing: 8
                    ShellSpinner { anchors.horizontalCenter: parent.horizontalCenter }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "Loading a design…"
                        color: ShellPalette.secondaryText
                        font: ShellFont.font(12)
                    }
                }
                ShellEmptyState {
                    objectName: "judgmentHubCaughtUp"
                    width: parent.width
                    visible: hub.designsState === JudgmentHubPresenter.DesignsState.Empty
                    icon: "checkmark.circle"
                    title: "You’re all caught up"
                    message: "You can also judge a saved reference from its details."
                }
                Column {
                    objectName: "judgmentDesignCard"
                    width: parent.width
                    spacing: 20
                    visible: hub.designsState === JudgmentHubPresenter.DesignsState.Card

                    JudgmentThumbnail {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(900, parent.width)
                        height: hub.imageHeight(root.height)
                        screenshotPath: hub.shownScreenshotPath
                    }
                    Text {
                        objectName: "judgmentDesignName"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        textFormat: Text.PlainText
                        text: hub.shownDesignName
                        wrapMode: Text.Wrap
                        color: ShellPalette.titleText
                        font: ShellFont.font(17, Font.DemiBold)
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "Four short reflections, then your verdict."
                        color: ShellPalette.secondaryText
                        font: ShellFont.font(12)
                    }
                    Row {
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 16
                        ShellButton {
                            objectName: "judgmentNextDesign"
                            text: "Next design"
                            systemImage: "arrow.right"
                            enabled: hub.nextDesignEnabled
                            onClicked: hub.showNextDesign()
                        }
                        ShellButton {
                            objectName: "judgmentStart"
                            kind: ShellButtonStyle.Primary
                            text: hub.startTitle
                            systemImage: "text.bubble"
                            enabled: hub.startEnabled
                            onClicked: hub.startShown()
                        }
                        ShellSpinner {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: root.store.isWorking
                        }
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(540, parent.width)
                        topPadding: 8
                        horizontalAlignment: Text.AlignHCenter
                        text: "Your responses sync to Vorla and are summarized with AI. Manage sharing in Data settings."
                        wrapMode: Text.Wrap
                        color: ShellPalette.secondaryText
                        font: ShellFont.font(11)
                    }
                }
            }

            JudgmentHistoryList {
                id: history
                width: parent.width
                visible: hub.mainArea === JudgmentHubPresenter.MainArea.Tabs && hub.isHistoryTab
                store: root.store
                onInspect: recordID => root.inspected = recordID
            }
        }
    }

    Loader {
        active: root.showSettings && root.store.hasSettings
        sourceComponent: JudgmentSettingsView {
            store: root.store
            onDismissed: root.showSettings = false
        }
        onLoaded: item.open()
    }

    Loader {
        active: root.inspected.length > 0
        sourceComponent: JudgmentDetailView {
            store: root.store
            recordID: root.inspected
            alerts: pageAlerts
            onDismissed: root.inspected = ""
        }
        onLoaded: item.open()
    }

    ShellAlert { presenter: pageAlerts }
}
