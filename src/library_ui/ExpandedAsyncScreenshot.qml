import QtQuick
import QtQuick.Templates as T
import Vorla.Core
import Vorla.UiKit
import Vorla.LibraryUi

// The screenshot viewer laid over a saved design's detail: the image on a dark backdrop,
// zoomed by pinching, Ctrl+wheel or the buttons, panned by dragging. A click on the backdrop,
// the close button or Escape emits `dismiss`; the presenter removes the viewer.
FocusScope {
    id: root

    required property url url
    readonly property ZoomState zoom: ZoomState {}
    // The buttons' steps glide; pinches, drags and wheel steps follow the hand.
    property bool animatesZoom: false

    signal dismiss()

    // The round and square buttons over the backdrop: a symbol, or a short text.
    component ViewerButton: T.AbstractButton {
        id: button

        property string systemImage
        property real glyphSize: 14
        property int glyphWeight: Font.Normal
        property real radius: 7

        implicitWidth: 32
        implicitHeight: Math.max(32, implicitContentHeight + 8)
        padding: 0
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: text

        contentItem: Item {
            implicitWidth: button.systemImage !== "" ? glyph.implicitWidth : label.implicitWidth
            implicitHeight: button.systemImage !== "" ? glyph.implicitHeight : label.implicitHeight

            ShellGlyph {
                id: glyph
                anchors.centerIn: parent
                visible: button.systemImage !== ""
                name: button.systemImage
                size: button.glyphSize
                weight: button.glyphWeight
                color: ShellPalette.white
            }
            Text {
                id: label
                anchors.centerIn: parent
                visible: button.systemImage === ""
                textFormat: Text.PlainText
                text: button.text
                color: ShellPalette.white
                font: ShellFont.font(12, Font.Medium)
            }
        }

        background: Rectangle {
            radius: button.radius
            color: Qt.rgba(1, 1, 1, button.down ? 0.25 : 0.15)

            ShellFocusRing {
                shown: button.visualFocus
                cornerRadius: button.radius
            }
        }
    }

    focus: true
    Keys.onEscapePressed: root.dismiss()
    Component.onCompleted: forceActiveFocus()

    Rectangle {
        objectName: "backdrop"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.85)

        TapHandler {
            onTapped: root.dismiss()
        }
    }

    Item {
        id: stage
        anchors.fill: parent
        anchors.margins: 40

        // The image's fitted rectangle, zoomed about its centre, then moved by the pan.
        Item {
            id: layer
            objectName: "imageLayer"
            readonly property size fitted: {
                const source = image.sourceSize
                if (source.width <= 0 || source.height <= 0)
                    return Qt.size(0, 0)
                const factor = Math.min(stage.width / source.width, stage.height / source.height)
                return Qt.size(source.width * factor, source.height * factor)
            }
            readonly property bool loaded: image.phase === StorageAsyncImage.Success

            anchors.centerIn: parent
            width: loaded ? fitted.width : spinner.width
            height: loaded ? fitted.height : spinner.height
            scale: root.zoom.scale
            transform: Translate {
                x: root.zoom.offset.x
                y: root.zoom.offset.y
            }

            Behavior on scale {
                enabled: root.animatesZoom && !MotionPreference.reduceMotion
                NumberAnimation { duration: 300; easing.type: Easing.OutCubic }
            }

            ShellShadow {
                anchors.fill: parent
                visible: layer.loaded
                cornerRadius: 8
                blur: 30
                offsetY: 10
                color: Qt.rgba(0, 0, 0, 0.5)
            }

            StorageAsyncImage {
                id: image
                objectName: "viewerImage"
                anchors.fill: parent
                url: root.url
                fillMode: StorageAsyncImage.PreserveAspectFit
                cornerRadius: 8
            }

            ShellProgressIndicator {
                id: spinner
                anchors.centerIn: parent
                visible: !layer.loaded
                size: 32
            }

            // Clicks on the image stay with it: only the backdrop dismisses.
            TapHandler {
                gesturePolicy: TapHandler.WithinBounds
            }

            PinchHandler {
                target: null
                onActiveChanged: {
                    root.animatesZoom = false
                    if (!active)
                        root.zoom.pinchEnded()
                }
                onActiveScaleChanged: if (active) root.zoom.pinchChanged(activeScale)
            }

            DragHandler {
                target: null
                dragThreshold: 10
                onActiveChanged: if (!active) root.zoom.dragEnded()
                onActiveTranslationChanged: if (active) root.zoom.dragChanged(activeTranslation)
            }
        }

    }

    // Each step of the wheel with Ctrl held is a pinch that ends at once.
    WheelHandler {
        target: null
        acceptedModifiers: Qt.ControlModifier
        onWheel: event => {
            root.animatesZoom = false
            root.zoom.wheelZoom(Math.pow(1.1, event.angleDelta.y / 120))
        }
    }

    ViewerButton {
        objectName: "closeButton"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 16
        width: 30
        height: 30
        radius: 15
        systemImage: "xmark"
        glyphSize: 13
        glyphWeight: Font.DemiBold
        text: "Close"
        onClicked: root.dismiss()
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        spacing: 8

        ViewerButton {
            objectName: "zoomOutButton"
            anchors.verticalCenter: parent.verticalCenter
            systemImage: "minus.magnifyingglass"
            text: "Zoom out"
            onClicked: {
                root.animatesZoom = true
                root.zoom.zoomOut()
            }
        }
        Text {
            objectName: "zoomLabel"
            anchors.verticalCenter: parent.verticalCenter
            width: 48
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: root.zoom.label
            color: Qt.rgba(1, 1, 1, 0.7)
            font: ShellFont.monospaced(12, Font.Medium)
        }
        ViewerButton {
            objectName: "zoomInButton"
            anchors.verticalCenter: parent.verticalCenter
            systemImage: "plus.magnifyingglass"
            text: "Zoom in"
            onClicked: {
                root.animatesZoom = true
                root.zoom.zoomIn()
            }
        }
        ViewerButton {
            objectName: "resetButton"
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: implicitContentWidth + 20
            text: "Reset"
            onClicked: {
                root.animatesZoom = true
                root.zoom.reset()
            }
        }
    }
}
