import QtQuick
import Vorla.Core
import Vorla.UiKit
import Vorla.CollectionsUi

// The wide board tile of the library's Portfolio tab: up to three given image URLs (decoded at
// most 600 px), the title with a lock when private, and the count; an accent border while
// selected, and a faint border and 3 % white over the preview while hovered.
Item {
    id: card

    property string title
    property bool isPrivate: false
    property int itemCount: 0
    property string itemNoun: "item"
    property var previewURLs: []
    property bool isSelected: false
    property bool isHovering: hover.hovered
    readonly property real hoverAmount: isHovering ? 1 : 0
    readonly property string countLine: itemCount + " " + itemNoun + (itemCount === 1 ? "" : "s")
    readonly property int shownCount: Math.min(3, previewURLs ? previewURLs.length : 0)

    implicitWidth: 240
    implicitHeight: column.implicitHeight

    HoverHandler {
        id: hover
    }

    Column {
        id: column
        width: card.width
        spacing: 10

        Item {
            id: preview
            objectName: "boardPreview"
            width: parent.width
            height: Math.round(width / 1.18)

            ShellRoundedClip {
                anchors.fill: parent
                cornerRadius: 16

                Rectangle {
                    anchors.fill: parent
                    visible: card.shownCount === 0
                    color: "#1f1f1f"

                    ShellGlyph {
                        anchors.centerIn: parent
                        name: "square.grid.2x2"
                        size: 22
                        weight: Font.Light
                        color: ShellPalette.tertiaryText
                    }
                }
                BoardCardTile {
                    anchors.fill: parent
                    visible: card.shownCount === 1
                    color: "#1f1f1f"
                    url: visible ? card.previewURLs[0] : ""
                    maximumPixelSize: 600
                }
                Row {
                    anchors.fill: parent
                    visible: card.shownCount >= 2
                    spacing: 2

                    BoardCardTile {
                        width: (parent.width - 2) / 2
                        height: parent.height
                        color: "#1f1f1f"
                        url: parent.visible ? card.previewURLs[0] : ""
                        maximumPixelSize: 600
                    }
                    BoardCardTile {
                        width: (parent.width - 2) / 2
                        height: parent.height
                        visible: card.shownCount === 2
                        color: "#1f1f1f"
                        url: visible ? card.previewURLs[1] : ""
                        maximumPixelSize: 600
                    }
                    Column {
                        width: (parent.width - 2) / 2
                        height: parent.height
                        visible: card.shownCount === 3
                        spacing: 2

                        BoardCardTile {
                            width: parent.width
                            height: (parent.height - 2) / 2
                            color: "#1f1f1f"
                            url: parent.visible ? card.previewURLs[1] : ""
                            maximumPixelSize: 600
                        }
                        BoardCardTile {
                            width: parent.width
                            height: (parent.height - 2) / 2
                            color: "#1f1f1f"
                            url: parent.visible ? card.previewURLs[2] : ""
                            maximumPixelSize: 600
                        }
                    }
                }
            }

            Rectangle {
                objectName: "hoverOverlay"
                anchors.fill: parent
                radius: 16
                color: Qt.rgba(1, 1, 1, 0.03 * card.hoverAmount)
                border.width: card.isSelected ? 2 : 1
                border.color: card.isSelected ? ShellPalette.accent
                                              : Qt.rgba(1, 1, 1, 0.05 + 0.07 * card.hoverAmount)
                Behavior on color { enabled: !MotionPreference.reduceMotion; ColorAnimation { duration: 150; easing.type: Easing.OutQuad } }
            }
        }

        Column {
            x: 2
            width: parent.width - 4
            spacing: 2

            Row {
                width: parent.width
                spacing: 5

                ShellGlyph {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: card.isPrivate
                    name: "lock.fill"
                    size: 9.5
                    weight: Font.DemiBold
                    color: ShellPalette.mutedText
                }
                Text {
                    objectName: "cardTitle"
                    width: parent.width - (card.isPrivate ? 20 : 0)
                    textFormat: Text.PlainText
                    text: card.title
                    color: ShellPalette.bodyText
                    font: ShellFont.font(13, Font.Medium)
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            Text {
                objectName: "countLine"
                textFormat: Text.PlainText
                text: card.countLine
                color: ShellPalette.mutedText
                font: ShellFont.font(12)
            }
        }
    }
}
