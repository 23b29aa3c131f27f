import QtQuick
import Vorla.Core
import Vorla.Reference
import Vorla.ReferenceMedia
import Vorla.ReferenceUi
import Vorla.UiKit

// The reference page: the context column, the media stage and (from 900 wide, unless the user
// hid it) the side panel side by side; the expanded view covers all of it while the store says
// so. The stage and the expanded view are made with their store and go with it: a page that
// shows another design makes them afresh. The page starts its store's loading once per design;
// it handles no keys itself.
Rectangle {
    id: root

    property ReferenceStore store
    // What the stage's agent card and its confirmations use.
    property QtObject mcp // the MCPStatusService
    property AlertPresenter alerts

    readonly property alias layout: widths
    readonly property alias contextColumn: column
    // The store whose loading this page started (a store's design never changes).
    property ReferenceStore loadedStore: null
    // The store the stage and the expanded view show: the page's, once its loading started (the
    // views are made after that, and made afresh for another store).
    readonly property ReferenceStore shownStore: root.store !== null && root.store === root.loadedStore
                                                 ? root.store : null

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
    onStoreChanged: if (completed) loadOnce()
    property bool completed: false
    Component.onCompleted: { completed = true; loadOnce() }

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

        // One view per store: made with its store, dropped with it (never handed a second one).
        Repeater {
            model: root.shownStore ? [root.shownStore] : []
            ReferenceMediaView {
                required property ReferenceStore modelData
                width: stage.width
                height: stage.height
                store: modelData
                mcp: root.mcp
                alerts: root.alerts
            }
        }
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

        // Only while the store is expanded, and one per store as the stage's view.
        Repeater {
            model: root.shownStore && root.shownStore.layout.isExpanded ? [root.shownStore] : []
            ReferenceExpandedView {
                required property ReferenceStore modelData
                width: overlay.width
                height: overlay.height
                store: modelData
            }
        }
    }
}
