import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Vorla.Account
import Vorla.App
import Vorla.Onboarding
import Vorla.Sync

// The "onboarding" window. Its steps arrive with the onboarding flow; until then it greets, and
// an account that is already signed in can go on to its library.
Window {
    id: root
    objectName: "onboarding"
    title: "Welcome to Vorla"
    width: 1060
    height: 720
    color: "#161618"

    property OnboardingController onboarding
    property MacPushService pushService
    property AuthManager authManager
    property CloudSyncService cloudSync

    // The flow has finished; true starts the first-session guide of a new account.
    signal finished(bool startFirstSession)

    readonly property bool signedIn: authManager !== null && authManager.phase === AuthManager.AuthPhase.ready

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
        Button {
            objectName: "continueButton"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.signedIn
            text: "Continue"
            onClicked: root.finished(false)
        }
    }
}
