import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// A menu button choosing between "Public" (isPublic true) and "Private" (false).
// `activated` follows a choice made by the user.
T.AbstractButton {
    id: control

    property bool isPublic: false

    signal activated(bool value)

    function choose(value) {
        isPublic = value
        activated(value)
    }

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    opacity: enabled ? 1 : 0.45

    Accessible.role: Accessible.ButtonMenu
    Accessible.name: label.title

    onClicked: menu.open()
    Keys.onSpacePressed: menu.open()

    contentItem: ShellMenuLabel {
        id: label
        title: control.isPublic ? qsTr("Public") : qsTr("Private")
        icon: control.isPublic ? "globe" : "lock"
    }

    background: Item {
        ShellFocusRing {
            shown: control.visualFocus
            cornerRadius: 6
        }
    }

    ShellMenu {
        id: menu
        y: control.height + 4

        ShellMenuItem {
            objectName: "publicItem"
            text: qsTr("Public")
            systemImage: "globe"
            checked: control.isPublic
            onTriggered: control.choose(true)
        }

        ShellMenuItem {
            objectName: "privateItem"
            text: qsTr("Private")
            systemImage: "lock"
            checked: !control.isPublic
            onTriggered: control.choose(false)
        }
    }
}
