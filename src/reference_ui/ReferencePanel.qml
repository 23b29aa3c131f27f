import QtQuick
import Vorla.Reference
import Vorla.UiKit

// The side panel of a reference page: the Discussion and Annotations tabs over the selected
// tab's content. The discussion is rebuilt each time it is shown, so its draft, its moment
// switch and its focus start afresh.
Rectangle {
    id: root

    property ReferenceStore store
    readonly property bool onAnnotations: store !== null && store.layout.tab === ReferencePageLayout.Tab.Annotations

    color: "#181818"

    Row {
        id: tabBar
        objectName: "tabBar"
        x: 19
        width: root.width - 38
        height: 72
        spacing: 4

        ReferenceTabButton {
            objectName: "discussionTab"
            anchors.verticalCenter: parent.verticalCenter
            width: (tabBar.width - tabBar.spacing) / 2
            text: "Discussion"
            systemImage: "bubble.left"
            selected: !root.onAnnotations
            onClicked: if (root.store) root.store.layout.tab = ReferencePageLayout.Tab.Discussion
        }
        ReferenceTabButton {
            objectName: "annotationsTab"
            anchors.verticalCenter: parent.verticalCenter
            width: (tabBar.width - tabBar.spacing) / 2
            text: "Annotations"
            systemImage: "lock"
            selected: root.onAnnotations
            onClicked: if (root.store) root.store.layout.tab = ReferencePageLayout.Tab.Annotations
        }
    }
    Rectangle {
        id: divider
        y: 72
        width: root.width
        height: 1
        color: "#282828"
    }
    Loader {
        objectName: "tabContent"
        y: 73
        width: root.width
        height: root.height - 73
        sourceComponent: root.onAnnotations ? annotations : discussion
    }

    Component {
        id: discussion
        ReferenceDiscussion { store: root.store }
    }
    Component {
        id: annotations
        ReferenceAnnotations { store: root.store }
    }
}
