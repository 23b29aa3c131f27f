import QtQuick
import Vorla.UiKit

// The library window with nobody signed in; signing in happens in the onboarding window.
Rectangle {
    color: ShellPalette.background

    Column {
        anchors.centerIn: parent
        spacing: 12

        ShellGlyph {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "person.crop.circle.badge.xmark"
            size: 36
            color: ShellPalette.tertiaryText
        }
        Text {
            objectName: "signedOutLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Sign in to open your library"
            color: ShellPalette.secondaryText
            font: ShellFont.font(14, Font.Medium)
        }
    }
}
