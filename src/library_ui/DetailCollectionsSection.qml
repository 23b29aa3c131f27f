import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit
import Vorla.LibraryUi

// The collections that hold the design, as chips whose × takes the design out at once, and
// "Save to", which asks for the collection picker.
Column {
    id: section

    required property SampleDetailEditor editor

    signal saveTo()

    spacing: 8

    Item {
        width: parent.width
        height: Math.max(title.implicitHeight, saveToButton.implicitHeight)

        DetailSectionTitle {
            id: title
            anchors.verticalCenter: parent.verticalCenter
            text: "Collections"
        }
        ShellGhostButton {
            id: saveToButton
            objectName: "saveToButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: "Save to"
            systemImage: "plus"
            font: ShellFont.font(13, Font.Medium)
            onClicked: section.saveTo()
        }
    }

    Flow {
        objectName: "collectionChips"
        width: parent.width
        spacing: 8
        visible: section.editor.memberCollections.length > 0

        Repeater {
            model: section.editor.memberCollections

            Rectangle {
                id: chip
                required property var modelData
                objectName: "collectionChip-" + modelData.name
                width: chipRow.implicitWidth + 20
                height: chipRow.implicitHeight + 12
                radius: height / 2
                color: ShellPalette.raisedSurface

                Row {
                    id: chipRow
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: chip.modelData.name
                        textFormat: Text.PlainText
                        color: ShellPalette.bodyText
                        font: ShellFont.font(12, Font.Medium)
                    }
                    T.AbstractButton {
                        id: removeButton
                        objectName: "removeFromCollection-" + chip.modelData.name
                        anchors.verticalCenter: parent.verticalCenter
                        implicitWidth: 14
                        implicitHeight: 14
                        focusPolicy: Qt.StrongFocus
                        Accessible.role: Accessible.Button
                        Accessible.name: "Remove from " + chip.modelData.name
                        onClicked: section.editor.removeFromCollection(chip.modelData.id)

                        contentItem: Item {
                            ShellGlyph {
                                anchors.centerIn: parent
                                name: "xmark"
                                size: 9
                                weight: Font.Bold
                                color: ShellPalette.secondaryText
                            }
                        }
                        background: ShellFocusRing {
                            shown: removeButton.visualFocus
                            cornerRadius: 7
                        }
                    }
                }
            }
        }
    }

    Text {
        objectName: "noCollections"
        visible: section.editor.memberCollections.length === 0
        text: "Not in any collection yet"
        color: ShellPalette.tertiaryText
        font: ShellFont.font(13)
    }
}
