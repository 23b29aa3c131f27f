import QtQuick
import Vorla.Core
import Vorla.UiKit
import Vorla.Reference
import Vorla.ReferenceMedia

// The stage of a reference page: the design's still image or clip on the dark stage, the
// prompt while a pin is being placed and the floating card of the note being written or read,
// placed beside the point it is about. Everything it shows comes from the page's store; the
// main window hands in the AI-tool status and its alert presenter.
Item {
    id: root

    property ReferenceStore store
    property QtObject mcp // the MCPStatusService
    property AlertPresenter alerts
    // Where the media is drawn, in this view's coordinates.
    readonly property rect mediaFrame: stage.item ? stage.item.mediaRect : Qt.rect(0, 0, 0, 0)
    property real cardHeight: 220 // until the card has measured itself

    objectName: "referenceMediaView"
    clip: true

    ReferenceCardPlacement {
        id: placement
        store: root.store
        stageSize: Qt.size(root.width, root.height)
        mediaFrame: root.mediaFrame
        cardHeight: root.cardHeight
    }

    Rectangle {
        anchors.fill: parent
        color: ShellPalette.pageBackground
    }

    Loader {
        id: stage
        anchors.fill: parent
        sourceComponent: !root.store ? null : root.store.isMotion ? motionStage : imageStage
    }
    Component {
        id: imageStage
        ReferenceImageStage { store: root.store }
    }
    Component {
        id: motionStage
        ReferenceMotionStage { store: root.store }
    }

    ReferencePinPrompt {
        visible: root.store !== null && root.store.layout.isPlacingPin
        store: root.store
        anchors.horizontalCenter: parent.horizontalCenter
        y: 10
    }

    ReferenceAnnotationCard {
        id: card

        readonly property bool shown: root.store !== null && root.store.noteFocus.hasActiveNote

        store: root.store
        mcp: root.mcp
        alerts: root.alerts
        width: 300
        height: implicitHeight
        x: placement.origin.x
        y: placement.origin.y
        visible: opacity > 0
        opacity: shown ? 1 : 0
        scale: shown ? 1 : 0.95
        transformOrigin: Item.TopLeft
        onHeightChanged: if (shown && height > 0) root.cardHeight = height
        onShownChanged: if (shown && height > 0) root.cardHeight = height

        Behavior on opacity { enabled: !MotionPreference.reduceMotion; NumberAnimation { duration: 160; easing.type: Easing.OutQuad } }
        Behavior on scale { enabled: !MotionPreference.reduceMotion; NumberAnimation { duration: 160; easing.type: Easing.OutQuad } }
    }
}
