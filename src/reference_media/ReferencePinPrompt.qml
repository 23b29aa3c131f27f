import QtQuick
import Vorla.UiKit
import Vorla.Reference
import Vorla.ReferenceMedia

// The bar at the top of the stage while a pin is being placed: what to click (on a clip, with
// the moment the pin will take) and Cancel.
Rectangle {
    id: prompt

    property ReferenceStore store

    objectName: "pinPrompt"
    implicitWidth: row.implicitWidth + 12 + 14
    implicitHeight: Math.max(34, row.implicitHeight + 8)
    radius: height / 2
    color: ShellPalette.overlayCardFill
    border.width: 1
    border.color: ShellPalette.overlayCardBorder

    ReferenceStageModel {
        id: texts
        store: prompt.store
    }
    ShellShadow {
        anchors.fill: parent
        z: -1
        cornerRadius: prompt.radius
        blur: 14
        offsetY: 4
        color: Qt.rgba(0, 0, 0, 0.35)
    }
    Row {
        id: row
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        ShellGlyph {
            anchors.verticalCenter: parent.verticalCenter
            name: "mappin.and.ellipse"
            size: 12
            color: ShellPalette.titleText
        }
        Text {
            objectName: "pinPromptText"
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: texts.promptText
            color: ShellPalette.titleText
            font: ShellFont.font(12.5, Font.Medium)
        }
        // Escape does the same through the window.
        ReferenceTextButton {
            anchors.verticalCenter: parent.verticalCenter
            text: "Cancel"
            onClicked: if (prompt.store) prompt.store.layout.isPlacingPin = false
        }
    }
}
