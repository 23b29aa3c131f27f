import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit
import Vorla.Recording

// The details step's Collections menu: the label names the chosen ones ("None", the one's name
// or "2 collections"); the menu holds a toggle per collection, or "No collections yet".
T.AbstractButton {
    id: control

    required property TrimCollectionChoice choice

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
        title: control.choice.label
        icon: "folder"
    }

    background: Item {
        ShellFocusRing {
            shown: control.visualFocus
            cornerRadius: 6
        }
    }

    ShellMenu {
        id: menu
        objectName: "collectionsMenu"

        ShellMenuItem {
            objectName: "noCollections"
            visible: control.choice.items.length === 0
            height: visible ? implicitHeight : 0
            enabled: false
            text: "No collections yet"
        }
        Instantiator {
            model: control.choice.items
            delegate: ShellMenuItem {
                required property var modelData
                objectName: "collection-" + modelData.name
                text: modelData.name
                checked: modelData.chosen
                onTriggered: control.choice.choose(modelData.id, !modelData.chosen)
            }
            onObjectAdded: (index, object) => menu.insertItem(index + 1, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }
    }
}
