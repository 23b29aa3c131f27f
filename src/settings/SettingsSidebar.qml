import QtQuick
import Vorla.Settings
import Vorla.UiKit

// The sidebar column while the settings are open: the way back, a search over the pages, and
// the pages in groups. `page` is the main window's selected page; choosing a row asks for it
// with `pageChosen`. `closed` leaves the settings (the back button, Ctrl+[, or Esc once the
// search is empty).
Rectangle {
    id: root

    property string page
    property bool isAdmin: false
    readonly property SettingsSidebarModel sidebarModel: model

    signal pageChosen(string page)
    signal closed()

    color: ShellPalette.sidebarFill

    SettingsSidebarModel {
        id: model
        isAdmin: root.isAdmin
        query: search.text
        onQueryChanged: if (search.text !== query) search.text = query
    }

    function exitCommand() {
        if (model.exitCommand())
            root.closed()
    }

    Keys.onEscapePressed: root.exitCommand()
    // Esc reaches the sidebar from the moment the settings open.
    Component.onCompleted: root.forceActiveFocus()

    Shortcut {
        sequence: "Ctrl+["
        onActivated: root.closed()
    }

    Column {
        id: header
        width: parent.width

        Item {
            width: parent.width
            height: 46
            Row {
                x: 14 - 7
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                ShellIconButton {
                    objectName: "settingsBack"
                    systemImage: "chevron.left"
                    help: qsTr("Back to library  Ctrl+[")
                    size: 12
                    onClicked: root.closed()
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Settings")
                    color: "#e2e2e2"
                    font: ShellFont.font(16.5, Font.Medium)
                }
            }
        }

        Item {
            width: parent.width
            height: search.height + 6
            ShellSearchField {
                id: search
                objectName: "settingsSearch"
                x: 7
                width: parent.width - 14
                placeholder: qsTr("Search")
                Keys.onEscapePressed: root.exitCommand()
    // Esc reaches the sidebar from the moment the settings open.
    Component.onCompleted: root.forceActiveFocus()
            }
        }
    }

    Flickable {
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: list.height
        boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
        clip: true

        Column {
            id: list
            objectName: "settingsPageList"
            width: parent.width
            bottomPadding: 12

            Repeater {
                model: model.shownGroups
                delegate: Column {
                    required property var modelData
                    width: list.width
                    topPadding: 8

                    ShellSectionLabel {
                        width: parent.width
                        title: modelData.title
                    }
                    Repeater {
                        model: modelData.pages
                        delegate: ShellRow {
                            required property var modelData
                            objectName: "settingsRow-" + modelData.page
                            width: list.width
                            title: modelData.title
                            icon: modelData.icon
                            isSelected: modelData.page === root.page
                            titleColor: ShellPalette.bodyText
                            onClicked: root.pageChosen(modelData.page)
                        }
                    }
                }
            }
        }
    }
}
