import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Templates as T
import Vorla.ReferenceUi
import Vorla.UiKit

// "Keep exploring": every related design of the page, similar ones first and then the
// author's, as tiles; a tile opens that design. A modal 760 × 560 sheet in the kit's sheet
// chrome (rounded, bordered, with its shadow, over a dark scrim) that Esc closes.
T.Popup {
    id: root

    property ReferenceContextModel model
    // Called with the section's key and the tile's index when a tile is chosen.
    signal chosen(string key, int index)

    readonly property var sections: model ? model.sheetSections : []

    modal: true
    focus: true
    width: 760
    height: 560
    padding: 0
    anchors.centerIn: T.Overlay.overlay
    closePolicy: T.Popup.CloseOnEscape

    T.Overlay.modal: Rectangle {
        objectName: "relatedSheetScrim"
        color: Qt.rgba(0, 0, 0, 0.45)
    }

    background: Item {
        ShellShadow {
            anchors.fill: frame
            cornerRadius: frame.radius
            blur: 18
            offsetY: 3
            color: Qt.rgba(0, 0, 0, 0.45)
        }
        Rectangle {
            id: frame
            objectName: "relatedSheetFrame"
            anchors.fill: parent
            radius: 12
            color: ShellPalette.overlayCardFill
            border.width: 1
            border.color: ShellPalette.overlayCardBorder
        }
    }

    contentItem: Item {
        Item {
            id: sheetHeader
            width: parent.width
            height: 52
            Text {
                x: 22
                anchors.verticalCenter: parent.verticalCenter
                text: "Keep exploring"
                font: ShellFont.font(15, Font.DemiBold)
                color: "#f8f8f8"
            }
            ShellIconButton {
                objectName: "relatedSheetClose"
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                systemImage: "xmark"
                help: "Close"
                size: 12
                onClicked: root.close()
            }
        }
        Rectangle {
            id: divider
            y: sheetHeader.height
            width: parent.width
            height: 1
            color: "#393939"
        }
        Flickable {
            id: scroller
            y: divider.y + 1
            width: parent.width
            // Clear of the sheet's rounded corners.
            height: parent.height - y - 12
            contentHeight: body.implicitHeight + 32
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Basic.ScrollBar.vertical: Basic.ScrollBar { policy: Basic.ScrollBar.AsNeeded }

            Column {
                id: body
                x: 22
                y: 22
                width: scroller.width - 44
                spacing: 22

                Text {
                    objectName: "relatedSheetEmpty"
                    visible: root.sections.length === 0
                    text: "Nothing similar yet. Keep exploring in Discover."
                    font: ShellFont.font(13)
                    color: "#888888"
                }
                Repeater {
                    model: root.sections
                    delegate: Column {
                        id: section
                        required property var modelData
                        readonly property int columns: Math.max(1, Math.floor((body.width + 14) / (150 + 14)))
                        readonly property real tileWidth: (body.width - (columns - 1) * 14) / columns
                        width: body.width
                        spacing: 12

                        Text {
                            objectName: "relatedSheetHeading"
                            textFormat: Text.PlainText
                            text: section.modelData.heading
                            font: ShellFont.font(13, Font.Medium)
                            color: "#d8d8d8"
                        }
                        Grid {
                            columns: section.columns
                            columnSpacing: 14
                            rowSpacing: 16
                            Repeater {
                                model: section.modelData.items
                                delegate: T.AbstractButton {
                                    id: tile
                                    required property var modelData
                                    required property int index
                                    width: section.tileWidth
                                    objectName: "relatedTile"
                                    implicitHeight: tileColumn.implicitHeight
                                    padding: 0
                                    Accessible.role: Accessible.Button
                                    Accessible.name: modelData.name
                                    onClicked: root.chosen(section.modelData.key, index)
                                    contentItem: Item {}

                                    Column {
                                        id: tileColumn
                                        width: tile.width
                                        spacing: 7
                                        ReferenceThumbnail {
                                            width: parent.width
                                            height: width / 1.25
                                            url: tile.modelData.imageURL
                                        }
                                        Text {
                                            width: parent.width
                                            textFormat: Text.PlainText
                                            text: tile.modelData.name
                                            elide: Text.ElideRight
                                            maximumLineCount: 1
                                            font: ShellFont.font(12)
                                            color: "#d8d8d8"
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
