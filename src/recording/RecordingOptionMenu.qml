import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// A menu button of the details step: the current option's title and icon on a menu label; the
// menu lists `options` ({value, title, icon}) and `chosen(value)` follows a pick.
T.AbstractButton {
    id: control

    property var options: []
    property var current: ({})

    signal chosen(string value)

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus

    Accessible.role: Accessible.ButtonMenu
    Accessible.name: label.title

    onClicked: menu.popup(control, 0, control.height + 2)
    Keys.onSpacePressed: menu.popup(control, 0, control.height + 2)

    contentItem: ShellMenuLabel {
        id: label
        title: control.current.title ?? ""
        icon: control.current.icon ?? ""
    }

    background: Item {
        ShellFocusRing {
            shown: control.visualFocus
            cornerRadius: 6
        }
    }

    ShellMenu {
        id: menu

        Instantiator {
            model: control.options
            delegate: ShellMenuItem {
                required property var modelData
                objectName: "option-" + modelData.value
                text: modelData.title
                systemImage: modelData.icon
                onTriggered: control.chosen(modelData.value)
            }
            onObjectAdded: (index, object) => menu.insertItem(index, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }
    }
}
