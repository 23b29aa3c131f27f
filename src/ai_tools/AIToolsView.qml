import QtQuick
import QtQuick.Controls.Basic
import Vorla.UiKit
import Vorla.Library
import Vorla.AiTools

// The AI tools page: the scrolled page content on the page background. It asks the MCP
// status for a refresh each time it is shown, and a forced one whenever the application
// becomes active while it is shown.
Rectangle {
    id: root

    required property MCPStatusService mcp
    property LibraryStore libraryStore
    // Tests hand in a model with their own clock, clipboard and browser.
    property AIToolsContentModel model: AIToolsContentModel {}

    color: ShellPalette.pageBackground

    Binding {
        target: root.model
        property: "mcp"
        value: root.mcp
    }
    Binding {
        target: root.model
        property: "hasProfile"
        value: root.libraryStore !== null && root.libraryStore.hasVorlaProfile
    }

    onVisibleChanged: if (visible) model.shown()
    Component.onCompleted: if (visible) model.shown()

    Connections {
        target: Qt.application
        function onStateChanged() {
            if (Qt.application.state === Qt.ApplicationActive && root.visible)
                root.model.applicationBecameActive()
        }
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ScrollBar.vertical: ScrollBar {
            policy: scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        AIToolsContent {
            id: content
            width: scroller.width
            model: root.model
        }
    }
}
