import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Vorla.Rating
import Vorla.UiKit

// The last reaction under the deck with its undo button; the button reads "Saving…" until
// the rating is stored.
Rectangle {
    id: root

    // A SwipeDirections.Direction.
    property int direction: SwipeDirections.Direction.Right
    property string name
    property bool undoEnabled
    property real undoOpacity: 1
    property string undoHelp

    signal undo()

    readonly property color tint: RateColors.tint(direction)

    implicitWidth: row.implicitWidth + 20
    implicitHeight: 32
    radius: height / 2
    color: Qt.rgba(1, 1, 1, 0.07)
    border.width: 1
    border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.35)

    RowLayout {
        id: row
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        RowLayout {
            spacing: 6
            Layout.maximumWidth: 260
            ShellGlyph {
                objectName: "voteGlyph"
                name: root.direction === SwipeDirections.Direction.Left ? "hand.thumbsdown.fill"
                      : root.direction === SwipeDirections.Direction.Up ? "minus.circle.fill" : "heart.fill"
                size: 11
                weight: Font.DemiBold
                color: root.tint
            }
            Text {
                objectName: "voteLabel"
                textFormat: Text.PlainText
                text: root.direction === SwipeDirections.Direction.Left ? qsTr("Don’t like")
                      : root.direction === SwipeDirections.Direction.Up ? qsTr("It’s OK") : qsTr("Love it")
                color: ShellPalette.titleText
                font: ShellFont.font(12.5, Font.DemiBold)
            }
            Text {
                Layout.fillWidth: true
                visible: root.name !== ""
                textFormat: Text.PlainText
                text: root.name
                color: ShellPalette.secondaryText
                font: ShellFont.font(12.5)
                elide: Text.ElideRight
            }
        }
        Rectangle {
            implicitWidth: 1
            implicitHeight: 14
            color: Qt.rgba(1, 1, 1, 0.12)
        }
        T.Button {
            id: undoButton
            objectName: "undoButton"
            enabled: root.undoEnabled
            opacity: root.undoOpacity
            implicitWidth: undoRow.implicitWidth
            implicitHeight: Math.max(24, undoRow.implicitHeight)
            text: qsTr("Undo")
            Accessible.name: text
            Accessible.description: root.undoHelp
            hoverEnabled: true
            onClicked: root.undo()
            background: null
            contentItem: Item {
                RowLayout {
                    id: undoRow
                    anchors.centerIn: parent
                    spacing: 5
                    ShellGlyph {
                        name: "arrow.uturn.backward"
                        size: 10.5
                        weight: Font.DemiBold
                        color: ShellPalette.titleText
                    }
                    Text {
                        text: qsTr("Undo")
                        color: ShellPalette.titleText
                        font: ShellFont.font(12.5, Font.Medium)
                    }
                    RatingKeycap { key: "Z" }
                }
            }
            ShellTooltip {
                text: root.undoHelp
                isHovered: undoButton.hovered
            }
        }
    }
}
