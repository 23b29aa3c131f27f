import QtQuick
import Vorla.UiKit

// Stands in for a settings page that is not built yet and says what it will hold.
Column {
    id: root

    property string page

    readonly property var plans: ({
        "account": qsTr("Your name, username, e-mail address and password, your public profile and signing out will be edited here."),
        "admin": qsTr("Developer tools, such as simulating states and previewing the onboarding, will be here.")
    })

    spacing: 12

    GroupedSectionStyle {
        width: root.width

        Text {
            objectName: "pendingPage"
            width: parent.width
            topPadding: 12
            bottomPadding: 12
            text: root.plans[root.page] || ""
            color: ShellPalette.secondaryText
            font: ShellFont.font(12)
            wrapMode: Text.Wrap
        }
    }
}
