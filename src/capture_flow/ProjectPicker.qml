import QtQuick
import Vorla.CaptureFlow
import Vorla.UiKit

// A portfolio project picker of the capture panel: the chosen project's title (or the
// `placeholder`) on a field that opens a menu of the user's projects, the chosen one checked,
// and, when offered, "New Project" last. `projects` holds entries {id, title, isSelected}.
Rectangle {
    id: root

    property var projects: []
    property string selectedTitle
    property string placeholder: qsTr("Pick a project")
    property string systemImage
    property bool offersNewProject: true
    readonly property ShellMenu menu: menu
    readonly property string shownTitle: selectedTitle !== "" ? selectedTitle : placeholder

    signal projectChosen(string id)
    signal newProjectRequested()

    implicitHeight: label.implicitHeight + 24
    radius: 10
    color: ShellPalette.raisedSurface
    opacity: enabled ? 1 : 0.5

    activeFocusOnTab: true
    Keys.onSpacePressed: openMenu()
    Keys.onReturnPressed: openMenu()

    Accessible.role: Accessible.ComboBox
    Accessible.name: root.shownTitle

    ShellGlyph {
        id: leadingGlyph
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        visible: root.systemImage !== ""
        name: root.systemImage
        size: 12
        color: ShellPalette.tertiaryText
    }

    Text {
        id: label
        objectName: "projectPickerLabel"
        x: leadingGlyph.visible ? 16 + leadingGlyph.width + 8 : 16
        width: parent.width - x - 32
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        text: root.shownTitle
        color: root.selectedTitle !== "" ? ShellPalette.white : ShellPalette.tertiaryText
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
            model: root.projects
            delegate: ShellMenuItem {
                required property var modelData
                objectName: "projectItem-" + modelData.id
                text: modelData.title
                checked: modelData.isSelected
                onTriggered: root.projectChosen(modelData.id)
            }
            onObjectAdded: (index, object) => menu.insertItem(index, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }

        ShellMenuSeparator {
            visible: root.offersNewProject && root.projects.length > 0
            height: visible ? implicitHeight : 0
        }

        ShellMenuItem {
            objectName: "newProjectItem"
            visible: root.offersNewProject
            height: visible ? implicitHeight : 0
            text: qsTr("New Project")
            systemImage: "plus"
            onTriggered: root.newProjectRequested()
        }
    }
}
