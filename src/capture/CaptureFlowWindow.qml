import QtQuick
import QtQuick.Window
import Vorla.Capture
import Vorla.UiKit

// The capture panel in a small window of its own, used when the main window does not take
// the flow. It floats above the other windows, moves when its background is dragged and
// follows the height its view asks for, up to `maxHeight`. Closing it abandons the flow
// (not while a save runs).
//
// The view is `flowView` (the capture panel) or, without one, a placeholder step. It is
// created with captureManager, cloudSyncService, libraryStore, maxHeight and isEmbedded
// (false here).
Window {
    id: root
    objectName: "captureFlowWindow"

    required property CaptureManager captureManager
    property Component flowView
    property QtObject cloudSyncService
    property QtObject libraryStore
    property real maxHeight: 640
    readonly property Item view: host.view

    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    width: 380
    height: Math.max(1, Math.min(maxHeight, view ? view.implicitHeight : maxHeight))
    color: ShellPalette.panelFill

    onClosing: (close) => {
        close.accepted = false
        root.captureManager.closeFlow()
    }

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 1
        border.color: ShellPalette.overlayCardBorder
        z: 2
    }

    Item {
        id: host
        objectName: "flowHost"
        anchors.fill: parent

        property Item view: null

        ShellWindowDrag {
            window: root
        }
    }

    ShellIconButton {
        objectName: "flowCloseControl"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 8
        z: 3
        systemImage: "xmark"
        help: qsTr("Close")
        size: 11
        onClicked: root.close()
    }

    // A link no web browser could open (the app's page of a source, say).
    UnopenedLinkNotice {
        id: unopenedLinks
        window: root
    }
    ShellUnopenedLinkBanner {
        notice: unopenedLinks
        topMargin: 36
    }

    Component {
        id: placeholder
        CaptureFlowPlaceholderStep {}
    }

    Component.onCompleted: {
        const view = (root.flowView ? root.flowView : placeholder).createObject(host, {
            captureManager: root.captureManager,
            cloudSyncService: root.cloudSyncService,
            libraryStore: root.libraryStore,
            maxHeight: root.maxHeight,
            isEmbedded: false
        })
        if (view)
            view.anchors.fill = host
        host.view = view
    }
}
