import QtQuick
import QtQuick.Templates as T
import Vorla.Rating
import Vorla.UiKit

// A design's screenshot full size over the rating page: pinch, Ctrl+wheel or "+"/"−" zoom,
// a double click toggles between fitted and 3×, a drag pans the zoomed image. Escape or the
// close button closes it.
T.Popup {
    id: sheet

    property url url
    readonly property ImageZoomState zoom: zoomState

    signal dismissed()

    width: Math.max(600, parent ? parent.width * 0.9 : 600)
    height: Math.max(500, parent ? parent.height * 0.9 : 500)
    anchors.centerIn: T.Overlay.overlay
    modal: true
    focus: true
    padding: 0
    closePolicy: T.Popup.CloseOnEscape
    onClosed: dismissed()

    T.Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.45)
    }

    ImageZoomState {
        id: zoomState
    }

    // Rounded and outlined as the rating history's sheet; the picture keeps inside the corners.
    background: Rectangle {
        objectName: "zoomSheetBackground"
        color: "black"
        radius: 12
        border.width: 1
        border.color: ShellPalette.overlayCardBorder
    }

    contentItem: ShellRoundedClip {
        focus: true
        cornerRadius: 12
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Plus || event.key === Qt.Key_Equal) {
                zoomState.zoomIn()
                event.accepted = true
            } else if (event.key === Qt.Key_Minus || event.key === 0x2212) {
                zoomState.zoomOut()
                event.accepted = true
            }
        }

        StorageAsyncImage {
            id: image
            objectName: "zoomImage"
            anchors.fill: parent
            url: sheet.url
            fillMode: StorageAsyncImage.PreserveAspectFit
            visible: phase === StorageAsyncImage.Success
            scale: zoomState.scale
            transform: Translate {
                x: zoomState.offset.x
                y: zoomState.offset.y
                Behavior on x {
                    enabled: zoomState.animated
                    NumberAnimation { duration: 300; easing.type: Easing.OutCubic }
                }
                Behavior on y {
                    enabled: zoomState.animated
                    NumberAnimation { duration: 300; easing.type: Easing.OutCubic }
                }
            }

            Behavior on scale {
                enabled: zoomState.animated
                NumberAnimation { duration: 300; easing.type: Easing.OutCubic }
            }

            PinchHandler {
                target: null
                enabled: image.visible
                onActiveScaleChanged: if (active) zoomState.pinchChanged(activeScale)
                onActiveChanged: if (!active) zoomState.pinchEnded()
            }

            DragHandler {
                target: null
                dragThreshold: 10
                enabled: image.visible
                onTranslationChanged: if (active) zoomState.dragChanged(Qt.point(translation.x, translation.y))
                onActiveChanged: if (!active) zoomState.dragEnded()
            }

            TapHandler {
                enabled: image.visible
                onDoubleTapped: zoomState.toggleZoom()
            }

            WheelHandler {
                enabled: image.visible
                acceptedModifiers: Qt.ControlModifier
                target: null
                onWheel: event => {
                    if (event.angleDelta.y > 0)
                        zoomState.zoomIn()
                    else if (event.angleDelta.y < 0)
                        zoomState.zoomOut()
                }
            }
        }

        ShellProgressIndicator {
            anchors.centerIn: parent
            size: 32
            color: "white"
            visible: image.phase === StorageAsyncImage.Empty && sheet.url.toString() !== ""
        }

        Text {
            objectName: "zoomFailure"
            anchors.centerIn: parent
            visible: image.phase === StorageAsyncImage.Failure
            text: qsTr("Failed to load image")
            color: Qt.rgba(1, 1, 1, 0.5)
            font: ShellFont.font(13)
        }

        T.Button {
            id: closeButton
            objectName: "zoomCloseButton"
            anchors.top: parent.top
            anchors.right: parent.right
            // A template button has no size of its own: the glyph and its padding make it.
            implicitWidth: implicitContentWidth + leftPadding + rightPadding
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            padding: 12
            Accessible.name: qsTr("Close")
            onClicked: sheet.close()
            contentItem: ShellGlyph {
                name: "xmark.circle.fill"
                size: 24
                color: Qt.rgba(1, 1, 1, 0.7)
            }
            background: null
        }
    }
}
