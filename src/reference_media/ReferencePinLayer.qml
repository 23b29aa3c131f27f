import QtQuick
import Vorla.Core
import Vorla.UiKit
import Vorla.Reference
import Vorla.ReferenceMedia

// The layer over a design's image or clip frame: a click places or moves the point of the note
// being written (or plays and pauses an idle clip), numbered pins select, highlight and drag
// their notes, and the "+" pin of the note being written drags its point. Sized to the media.
Item {
    id: pinLayer

    property ReferenceStore store
    property bool isVideo: false

    ReferencePinLayerModel {
        id: pins
        store: pinLayer.store
        isVideo: pinLayer.isVideo
        layerSize: Qt.size(pinLayer.width, pinLayer.height)
    }

    function layerPoint(scenePosition) {
        return pins.clampToLayer(pinLayer.mapFromItem(null, scenePosition.x, scenePosition.y))
    }

    CursorArea {
        anchors.fill: parent
        cursorShape: pins.isInteractive ? Qt.CrossCursor : Qt.ArrowCursor
    }
    TapHandler {
        objectName: "pinLayerClick"
        onTapped: eventPoint => pins.handleClick(eventPoint.position)
    }

    Repeater {
        model: pins

        delegate: Item {
            id: pin

            required property var noteID
            required property string label
            required property point notePoint
            required property string body
            required property bool isActive
            required property bool isShown
            property point dragPoint

            readonly property point centre: drag.active ? dragPoint
                                                        : Qt.point(notePoint.x * pinLayer.width, notePoint.y * pinLayer.height)

            objectName: "pin-" + label
            x: centre.x - width / 2
            y: centre.y - height / 2
            width: 36
            height: 36
            visible: opacity > 0
            opacity: isShown ? 1 : 0
            scale: isShown ? 1 : 0.00001
            containmentMask: ShellRoundedHitShape { item: pin; radius: 18 }

            Behavior on opacity { enabled: !MotionPreference.reduceMotion; NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }
            Behavior on scale { enabled: !MotionPreference.reduceMotion; NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }

            ReferencePin {
                anchors.centerIn: parent
                label: pin.label
                isActive: pin.isActive
            }
            CursorArea {
                anchors.fill: parent
                cursorShape: Qt.OpenHandCursor
            }
            HoverHandler {
                id: hover
                onHoveredChanged: pins.setPinHovered(pin.noteID, hovered)
            }
            TapHandler {
                gesturePolicy: TapHandler.WithinBounds
                onTapped: pins.selectPin(pin.noteID)
            }
            DragHandler {
                id: drag
                target: null
                dragThreshold: 3
                onCentroidChanged: if (active) pin.dragPoint = pinLayer.layerPoint(centroid.scenePosition)
                onActiveChanged: {
                    if (active)
                        pin.dragPoint = pinLayer.layerPoint(centroid.scenePosition)
                    else
                        pins.commitPinDrag(pin.noteID, pin.dragPoint)
                }
            }
            // The selected pin shows its card: no tooltip over it.
            ShellTooltip {
                objectName: "pinTooltip"
                text: pin.body
                isHovered: hover.hovered && !drag.active && !pin.isActive
            }
        }
    }

    Item {
        id: draft

        property point dragPoint
        readonly property point centre: draftDrag.active ? dragPoint
                                                         : Qt.point(pins.draftPoint.x * pinLayer.width,
                                                                    pins.draftPoint.y * pinLayer.height)

        objectName: "draftPin"
        x: centre.x - width / 2
        y: centre.y - height / 2
        width: 36
        height: 36
        visible: opacity > 0
        opacity: pins.hasDraftPin ? 1 : 0
        scale: pins.hasDraftPin ? 1 : 0.00001
        containmentMask: ShellRoundedHitShape { item: draft; radius: 18 }

        Behavior on opacity { enabled: !MotionPreference.reduceMotion; NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }
        Behavior on scale { enabled: !MotionPreference.reduceMotion; NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }

        ReferencePin {
            anchors.centerIn: parent
            label: "+"
            isActive: true
            isDraft: true
        }
        CursorArea {
            anchors.fill: parent
            cursorShape: Qt.OpenHandCursor
        }
        // Takes the press, so that a click on the "+" pin does not reach the pinLayer.
        TapHandler {
            gesturePolicy: TapHandler.WithinBounds
        }
        DragHandler {
            id: draftDrag
            target: null
            dragThreshold: 2
            onCentroidChanged: if (active) draft.dragPoint = pinLayer.layerPoint(centroid.scenePosition)
            onActiveChanged: {
                if (active)
                    draft.dragPoint = pinLayer.layerPoint(centroid.scenePosition)
                else
                    pins.commitDraftDrag(draft.dragPoint)
            }
        }
    }
}
