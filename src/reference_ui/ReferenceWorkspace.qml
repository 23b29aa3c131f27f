import QtQuick
import Vorla.Core
import Vorla.Reference
import Vorla.ReferenceUi
import Vorla.UiKit

// The reference page: the context column, the media stage and (from 900 wide, unless the user
// hid it) the side panel side by side; the expanded view covers all of it while the store says
// so. The window hands in the stage and the expanded view, which live in a later module. The
// page starts its store's loading once per design; it handles no keys itself.
Rectangle {
    id: root

    property ReferenceStore store
    // Made with `store` set: ReferenceMediaView and ReferenceExpandedView.
    property Component mediaView
    property Component expandedView

    readonly property alias layout: widths
    readonly property alias contextColumn: column
    // The store whose loading this page started (a store's design never changes).
    property ReferenceStore loadedStore: null

    // 0 with the panel out, 1 with it in; the stage and the panel follow it. While the panel
    // slides out it keeps the width it had.
    property real panelReveal: widths.showsPanel ? 1 : 0
    Behavior on panelReveal { enabled: !MotionPreference.reduceMotion; NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }
    property real lastPanelWidth: 300
    readonly property real panelSlot: (widths.showsPanel ? widths.panelWidth : lastPanelWidth) + 1

    color: "#181818"

    function loadOnce() {
        if (root.store && root.store !== root.loadedStore) {
            root.loadedStore = root.store
            root.store.startLoad()
        }
    }
    // The stage and the expanded view are made with the store already set, afresh for each store.
    property Item mediaItem: null
    property Item expandedItem: null
    function fill(component, parent) {
        const item = component.createObject(parent, {store: root.store})
        item.width = Qt.binding(() => parent.width)
        item.height = Qt.binding(() => parent.height)
        return item
    }
    function showMedia() {
        if (root.mediaItem)
            root.mediaItem.destroy()
        root.mediaItem = root.store && root.mediaView ? fill(root.mediaView, stage) : null
    }
    function showExpanded() {
        const wanted = root.store !== null && root.store.layout.isExpanded && root.expandedView !== null
        if (root.expandedItem && (!wanted || root.expandedItem.store !== root.store)) {
            root.expandedItem.destroy()
            root.expandedItem = null
        }
        if (wanted && !root.expandedItem)
            root.expandedItem = fill(root.expandedView, overlay)
    }
    function refresh() {
        loadOnce()
        showMedia()
        showExpanded()
    }
    onStoreChanged: if (completed) refresh()
    onMediaViewChanged: if (completed) showMedia()
    onExpandedViewChanged: if (completed) showExpanded()
    property bool completed: false
    Component.onCompleted: { completed = true; refresh() }

    ReferenceWorkspaceLayout {
        id: widths
        pageWidth: root.width
        panelHidden: root.store !== null && root.store.layout.isPanelHidden
        onPanelWidthChanged: if (showsPanel) root.lastPanelWidth = panelWidth
    }

    ReferenceContextColumn {
        id: column
        objectName: "contextColumn"
        width: widths.columnWidth
        height: root.height
        store: root.store
    }
    Rectangle {
        objectName: "columnDivider"
        x: column.width
        width: 1
        height: root.height
        color: "#282828"
    }

    Item {
        id: stage
        objectName: "mediaStage"
        x: column.width + 1
        width: Math.max(0, root.width - x - root.panelReveal * root.panelSlot)
        height: root.height
    }

    Item {
        id: panelArea
        objectName: "panelArea"
        x: root.width - root.panelReveal * root.panelSlot
        width: root.panelSlot
        height: root.height
        visible: root.panelReveal > 0
        clip: true

        Rectangle {
            objectName: "panelDivider"
            width: 1
            height: parent.height
            color: "#282828"
        }
        ReferencePanel {
            objectName: "sidePanel"
            x: 1
            width: parent.width - 1
            height: parent.height
            opacity: root.panelReveal
            store: root.store
        }
    }

    Item {
        id: overlay
        objectName: "expandedOverlay"
        anchors.fill: parent
        z: 10
    }
    Connections {
        target: root.store ? root.store.layout : null
        function onIsExpandedChanged() { root.showExpanded() }
    }
}
