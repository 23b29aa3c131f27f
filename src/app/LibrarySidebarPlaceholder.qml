import QtQuick
import Vorla.App
import Vorla.UiKit

// Stands in for the library sidebar until its own view arrives: the library's pages and its
// search and new-collection actions, wired to the window's model.
Rectangle {
    id: sidebar

    property LibraryViewModel viewModel

    color: "#1f1f1f"
    Accessible.role: Accessible.Pane
    Accessible.name: "Library"

    Column {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 4

        Text {
            text: "Library"
            color: "#888888"
            font: ShellFont.font(11, Font.DemiBold)
            bottomPadding: 6
        }
        Repeater {
            model: [{"name": "library", "title": "All saves"}, {"name": "favorites", "title": "Favorites"},
                    {"name": "saved", "title": "Bookmarked"}, {"name": "archived", "title": "Archived"}]
            delegate: ShellButton {
                required property var modelData
                objectName: "sidebar-" + modelData.name
                width: parent.width
                text: modelData.title
                onClicked: sidebar.viewModel.selectCase(modelData.name)
            }
        }
        ShellButton {
            objectName: "sidebarSearch"
            width: parent.width
            text: "Search"
            onClicked: sidebar.viewModel.focusLibrarySearch()
        }
        ShellButton {
            objectName: "sidebarNewCollection"
            width: parent.width
            text: "New collection"
            onClicked: sidebar.viewModel.createCollection()
        }
    }
}
