import QtQuick
import QtQuick.Templates as T
import Vorla.CaptureFlow
import Vorla.UiKit

// "Save to collections": the user's collections, each a row that checks or unchecks it for
// the save. It loads them each time it opens and offers "Retry" after a failed load. The
// choice stays in the editor; "Done" only closes the sheet.
ShellDialog {
    id: sheet
    objectName: "collectionsSheet"

    required property TokenReviewModel review

    title: qsTr("Save to collections")
    width: 360

    onAboutToShow: review.loadCollections()

    trailing: ShellButton {
        objectName: "collectionsDone"
        text: qsTr("Done")
        kind: ShellButtonStyle.Primary
        onClicked: sheet.close()
    }

    Column {
        width: parent.width
        spacing: 12

        Row {
            objectName: "collectionsLoading"
            visible: sheet.review.isLoadingCollections
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8

            ShellProgressIndicator {
                size: 14
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Loading collections…")
                color: ShellPalette.tertiaryText
                font: ShellFont.font(12)
            }
        }

        Column {
            visible: sheet.review.collectionsError !== ""
            width: parent.width
            spacing: 8

            Text {
                objectName: "collectionsError"
                width: parent.width
                textFormat: Text.PlainText
                text: sheet.review.collectionsError
                color: ShellPalette.coral
                font: ShellFont.font(12)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            ShellButton {
                objectName: "collectionsRetry"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Retry")
                onClicked: sheet.review.loadCollections()
            }
        }

        ShellEmptyState {
            objectName: "collectionsEmpty"
            visible: sheet.review.collectionsError === "" && !sheet.review.isLoadingCollections
                     && sheet.review.collections.length === 0
            width: parent.width
            icon: "square.stack"
            title: qsTr("No collections yet")
            message: qsTr("Save to All Saves, or create a collection from the sidebar first.")
            messageWidth: 260
        }

        Column {
            width: parent.width

            Repeater {
                model: sheet.review.collections

                T.AbstractButton {
                    id: row
                    required property var modelData
                    readonly property bool isChosen: sheet.review.selectedCollectionIds.indexOf(modelData.id) >= 0

                    objectName: "collectionRow-" + modelData.id
                    width: parent.width
                    implicitHeight: Math.max(34, rowName.implicitHeight + 14)
                    focusPolicy: Qt.StrongFocus
                    hoverEnabled: true
                    onClicked: sheet.review.toggleCollection(modelData.id)

                    Accessible.role: Accessible.CheckBox
                    Accessible.name: modelData.name
                    Accessible.checkable: true
                    Accessible.checked: isChosen
                    Accessible.description: isChosen ? qsTr("Selected") : qsTr("Not selected")

                    contentItem: Item {
                        Text {
                            id: rowName
                            x: 8
                            width: parent.width - 40
                            anchors.verticalCenter: parent.verticalCenter
                            textFormat: Text.PlainText
                            text: row.modelData.name
                            color: ShellPalette.white
                            font: ShellFont.font(13)
                            elide: Text.ElideRight
                        }
                        ShellGlyph {
                            anchors.right: parent.right
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            visible: row.isChosen
                            name: "checkmark.circle.fill"
                            size: 15
                            color: ShellPalette.accent
                        }
                    }

                    background: Rectangle {
                        radius: 6
                        color: row.hovered ? ShellPalette.white5 : "transparent"

                        ShellFocusRing {
                            shown: row.visualFocus
                            cornerRadius: 6
                        }
                    }
                }
            }
        }
    }
}
