import QtQuick
import Vorla.UiKit

// The library window while the account settles: a large spinner and "Signing you in…".
Rectangle {
    color: ShellPalette.background

    Column {
        anchors.centerIn: parent
        spacing: 16

        ShellProgressIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            size: 32
        }
        Text {
            objectName: "bootstrapLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Signing you in…"
            color: ShellPalette.secondaryText
            font: ShellFont.font(14, Font.Medium)
        }
    }
}
