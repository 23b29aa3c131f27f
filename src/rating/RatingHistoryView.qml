import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Vorla.Core
import Vorla.Rating
import Vorla.UiKit

// Every design the user rated: search, a rating filter and one row per design with Inspect,
// Save, Judge and Remove. It loads when it opens; Escape or the close button closes it.
// `removed(ratingID)` follows each removed rating.
T.Popup {
    id: sheet

    property RatingHistoryModel model
    property bool loadsOnOpen: true
    property bool reduceMotion: MotionPreference.reduceMotion
    readonly property var filterNames: ["All", "Loved", "It’s OK", "Not for me"]
    readonly property var filterValues: [0, 1, 2, -1]

    signal removed(var ratingID)
    signal dismissed()

    width: 660
    height: 600
    anchors.centerIn: T.Overlay.overlay
    modal: true
    focus: true
    padding: 0
    closePolicy: T.Popup.CloseOnEscape
    onOpened: if (loadsOnOpen && model) model.load()
    onClosed: dismissed()

    T.Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.45)
    }

    Connections {
        target: sheet.model
        function onRatingRemoved(ratingID) { sheet.removed(ratingID) }
        function onDismissRequested() { sheet.close() }
    }

    background: Rectangle {
        color: ShellPalette.background
        radius: 12
        border.width: 1
        border.color: ShellPalette.overlayCardBorder
    }

    contentItem: ColumnLayout {
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 24

            ColumnLayout {
                spacing: 4
                Text {
                    text: qsTr("Rating history")
                    color: ShellPalette.titleText
                    font: ShellFont.font(20, Font.DemiBold)
                    Accessible.role: Accessible.Heading
                }
                Text {
                    text: qsTr("Revisit designs and save the ones you want to keep.")
                    color: ShellPalette.secondaryText
                    font: ShellFont.font(12)
                }
            }

            Item { Layout.fillWidth: true }

            RatingControlStyle {
                objectName: "closeHistoryButton"
                Layout.preferredWidth: 28
                Layout.preferredHeight: 28
                Layout.alignment: Qt.AlignTop
                text: qsTr("Close rating history")
                onClicked: sheet.close()
                contentItem: Item {
                    ShellGlyph {
                        anchors.centerIn: parent
                        name: "xmark"
                        size: 12
                        color: ShellPalette.secondaryText
                    }
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.bottomMargin: 16
            spacing: 12

            ShellSearchField {
                objectName: "historySearch"
                Layout.fillWidth: true
                placeholder: qsTr("Search designs")
                text: sheet.model ? sheet.model.query : ""
                onTextChanged: if (sheet.model) sheet.model.query = text
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 16

                ShellChips {
                    objectName: "ratingFilter"
                    Accessible.name: qsTr("Rating")
                    options: sheet.filterNames
                    selection: sheet.model ? sheet.filterNames[Math.max(0, sheet.filterValues.indexOf(sheet.model.filter))]
                                           : "All"
                    onActivated: option => sheet.model.filter = sheet.filterValues[sheet.filterNames.indexOf(option)]
                }

                Item { Layout.fillWidth: true }

                Text {
                    objectName: "countLabel"
                    textFormat: Text.PlainText
                    text: sheet.model ? sheet.model.countLabel : ""
                    color: ShellPalette.secondaryText
                    font: ShellFont.font(11)
                    wrapMode: Text.NoWrap
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: ShellPalette.separator
            opacity: 0.5
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            readonly property int state: sheet.model ? sheet.model.listState : RatingHistoryModel.ListState.Loading

            ShellProgressIndicator {
                objectName: "historyLoading"
                anchors.centerIn: parent
                size: 32
                visible: parent.state === RatingHistoryModel.ListState.Loading
            }

            LibraryLoadError {
                objectName: "historyLoadError"
                anchors.centerIn: parent
                width: parent.width - 48
                visible: parent.state === RatingHistoryModel.ListState.Failed
                message: sheet.model ? sheet.model.loadError : ""
                onRetry: sheet.model.load()
            }

            ListView {
                id: list
                objectName: "historyList"
                anchors.fill: parent
                anchors.topMargin: 8
                anchors.bottomMargin: 8
                visible: parent.state === RatingHistoryModel.ListState.Rows
                clip: true
                reuseItems: true
                boundsBehavior: Flickable.StopAtBounds
                model: sheet.model
                // Only when the rows do not all fit.
                ScrollBar.vertical: ScrollBar {
                    objectName: "historyScrollBar"
                    policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                }

                delegate: RatingHistoryRow {
                    x: 24
                    width: list.width - 48
                    model: sheet.model
                }

                remove: Transition {
                    enabled: !sheet.reduceMotion
                    NumberAnimation { property: "opacity"; to: 0; duration: 180; easing.type: Easing.OutQuad }
                }
                displaced: Transition {
                    enabled: !sheet.reduceMotion
                    NumberAnimation { property: "y"; duration: 180; easing.type: Easing.OutQuad }
                }
            }

            ShellEmptyState {
                objectName: "historyNoResults"
                anchors.centerIn: parent
                width: parent.width - 48
                visible: parent.state === RatingHistoryModel.ListState.NoResults
                icon: "magnifyingglass"
                title: sheet.model && sheet.model.query !== "" ? qsTr("No Results for “%1”").arg(sheet.model.query)
                                                               : qsTr("No Results")
                message: qsTr("Check the spelling or try a new search.")
            }

            ShellEmptyState {
                objectName: "historyNoRatings"
                anchors.centerIn: parent
                width: parent.width - 48
                visible: parent.state === RatingHistoryModel.ListState.NoRatings
                icon: "clock.arrow.circlepath"
                title: qsTr("No ratings yet")
                message: qsTr("Your rated designs will appear here.")
            }
        }
    }

    T.Popup {
        id: inspectSheet
        objectName: "inspectSheet"
        parent: T.Overlay.overlay
        anchors.centerIn: T.Overlay.overlay
        width: 640
        height: 640
        modal: true
        focus: true
        padding: 24
        closePolicy: T.Popup.CloseOnEscape
        visible: sheet.visible && sheet.model !== null && sheet.model.hasInspected
        onClosed: if (sheet.model) sheet.model.closeInspection()

        background: Rectangle {
            color: ShellPalette.background
            radius: 12
            border.width: 1
            border.color: ShellPalette.overlayCardBorder
        }

        contentItem: ColumnLayout {
            spacing: 16

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true
                readonly property url url: sheet.model ? sheet.model.inspectedScreenshotURL : ""
                visible: url.toString() !== ""

                StorageAsyncImage {
                    id: inspectedImage
                    objectName: "inspectImage"
                    anchors.fill: parent
                    url: parent.url
                    fillMode: StorageAsyncImage.PreserveAspectFit
                }
                ShellProgressIndicator {
                    anchors.centerIn: parent
                    size: 32
                    visible: inspectedImage.phase === StorageAsyncImage.Empty
                }
                ShellEmptyState {
                    anchors.centerIn: parent
                    width: parent.width
                    visible: inspectedImage.phase === StorageAsyncImage.Failure
                    icon: "photo"
                    title: qsTr("Image unavailable")
                }
            }

            Item {
                Layout.fillHeight: true
                visible: !(sheet.model && sheet.model.inspectedScreenshotURL.toString() !== "")
            }

            ShellButton {
                objectName: "inspectDoneButton"
                Layout.alignment: Qt.AlignHCenter
                text: qsTr("Done")
                onClicked: inspectSheet.close()
            }
        }
    }

    ShellDialog {
        id: actionAlert
        objectName: "actionErrorAlert"
        parent: T.Overlay.overlay
        title: qsTr("Couldn’t complete action")
        visible: sheet.visible && sheet.model !== null && sheet.model.hasActionError
        onDismissed: if (sheet.model) sheet.model.clearActionError()

        Text {
            width: parent ? parent.width : 0
            textFormat: Text.PlainText
            text: sheet.model && sheet.model.actionError !== "" ? sheet.model.actionError : qsTr("Please try again.")
            color: ShellPalette.bodyText
            font: ShellFont.font(13)
            wrapMode: Text.Wrap
        }

        trailing: ShellButton {
            text: qsTr("OK")
            kind: ShellButtonStyle.Primary
            onClicked: actionAlert.close()
        }
    }
}
