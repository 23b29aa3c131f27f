import QtQuick
import Vorla.CaptureFlow
import Vorla.UiKit

// The portfolio project picker of the noting step: the chosen project's title (or "Pick a
// project") on a field that opens a menu of the user's projects, the chosen one checked,
// and "New Project" last.
Rectangle {
    id: root

    required property NotingStep step
    readonly property ShellMenu menu: menu

    signal newProjectRequested()

    implicitHeight: label.implicitHeight + 24
    radius: 10
    color: ShellPalette.raisedSurface

    activeFocusOnTab: true
    Keys.onSpacePressed: openMenu()
    Keys.onReturnPressed: openMenu()

    Accessible.role: Accessible.ComboBox
    Accessible.name: root.step.selectedProjectTitle !== "" ? root.step.selectedProjectTitle : qsTr("Pick a project")

    Text {
        id: label
        objectName: "projectPickerLabel"
        x: 16
        width: parent.width - 32 - 16
        anchors.verticalCenter: parent.verticalCenter
        text: root.step.selectedProjectTitle !== "" ? root.step.selectedProjectTitle : qsTr("Pick a project")
        color: root.step.selectedProjectTitle !== "" ? ShellPalette.white : ShellPalette.tertiaryText
        font: ShellFont.font(12)
        elide: Text.ElideRight
    }

    ShellGlyph {
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        name: "chevron.down"
        size: 10
        weight: Font.DemiBold
        color: ShellPalette.tertiaryText
    }

    ShellFocusRing {
        shown: root.activeFocus
        cornerRadius: root.radius
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.openMenu()
    }

    function openMenu() {
        menu.popup(root, 0, root.height + 4)
    }

    ShellMenu {
        id: menu
        objectName: "projectMenu"

        Instantiator {
            model: root.step.projects
            delegate: ShellMenuItem {
                required property var modelData
                objectName: "projectItem-" + modelData.id
                text: modelData.title
                checked: modelData.isSelected
                onTriggered: root.step.selectProject(modelData.id)
            }
            onObjectAdded: (index, object) => menu.insertItem(index, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }

        ShellMenuSeparator {
            visible: root.step.projects.length > 0
            height: visible ? implicitHeight : 0
        }

        ShellMenuItem {
            objectName: "newProjectItem"
            text: qsTr("New Project")
            systemImage: "plus"
            onTriggered: root.newProjectRequested()
        }
    }
}
