import QtQuick
import QtQuick.Controls
import QtQuick.Window

// The "onboarding" window. Its steps arrive with the onboarding flow; until then it greets.
Window {
    id: root
    objectName: "onboarding"
    title: "Welcome to Vorla"
    width: 1060
    height: 720
    color: "#161618"

    Column {
        anchors.centerIn: parent
        spacing: 12

        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Welcome to Vorla"
            color: "#f2f2f4"
            font.pixelSize: 34
            font.weight: Font.Bold
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Collect the designs you love. Your AI tools learn your taste."
            color: "#a0a0a8"
            font.pixelSize: 15
        }
    }
}
