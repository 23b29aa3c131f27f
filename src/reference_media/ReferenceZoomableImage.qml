import QtQuick
import Vorla.ReferenceMedia

// A still design at up to 12000 pixels, zoomed and scrolled as its controller says, of which only
// the visible part is drawn: a pinch or Ctrl and the wheel magnify it about the fingers or the
// pointer (the percentage is read when the pinch ends), dragging or the wheel alone scrolls it,
// and a design smaller than the view stays centred.
Item {
    id: root

    property ReferenceZoomController controller

    Binding {
        target: root.controller
        property: "viewportSize"
        value: Qt.size(root.width, root.height)
        when: root.controller !== null
    }

    Flickable {
        id: flick

        property bool following: false

        objectName: "zoomFlickable"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: root.controller ? Math.max(root.controller.contentWidth, width) : width
        contentHeight: root.controller ? Math.max(root.controller.contentHeight, height) : height
        onContentXChanged: if (!following && root.controller) root.controller.scrollTo(contentX, contentY)
        onContentYChanged: if (!following && root.controller) root.controller.scrollTo(contentX, contentY)

        function follow() {
            following = true
            contentX = root.controller.contentX
            contentY = root.controller.contentY
            following = false
        }

        // Ctrl and the wheel zoom about the pointer, a notch at a time; the wheel alone scrolls.
        WheelHandler {
            id: wheelZoom
            objectName: "wheelZoom"
            acceptedModifiers: Qt.ControlModifier
            target: null
            onWheel: (event) => {
                if (!root.controller || !root.controller.hasDocument)
                    return
                const notches = (event.angleDelta.y !== 0 ? event.angleDelta.y : event.angleDelta.x) / 120
                if (notches === 0)
                    return
                const at = wheelZoom.parent.mapToItem(root, wheelZoom.point.position)
                root.controller.pinchBy(Math.pow(1.2, notches), at)
                root.controller.syncPercent()
                event.accepted = true
            }
        }

        ReferenceTiledImage {
            id: picture
            objectName: "zoomedImage"
            url: root.controller ? root.controller.url : ""
            maxPixelSize: 12000
            visible: root.controller !== null && root.controller.hasDocument
            x: root.controller ? root.controller.originX : 0
            y: root.controller ? root.controller.originY : 0
            width: root.controller ? root.controller.contentWidth : 0
            height: root.controller ? root.controller.contentHeight : 0
            // Only the part inside the view is drawn.
            visibleArea: Qt.rect(flick.contentX - x, flick.contentY - y, flick.width, flick.height)
            onLoaded: {
                if (root.controller)
                    root.controller.imageLoaded(picture.url, picture.sourceSize)
            }
        }
    }

    Connections {
        target: root.controller
        function onLayoutChanged() { flick.follow() }
        function onScrollChanged() { flick.follow() }
    }

    PinchHandler {
        id: pinch

        property real lastScale: 1

        target: null
        onActiveChanged: {
            lastScale = 1
            if (!active && root.controller)
                root.controller.syncPercent()
        }
        onActiveScaleChanged: {
            if (!active || !root.controller)
                return
            root.controller.pinchBy(activeScale / lastScale, centroid.position)
            lastScale = activeScale
        }
    }
}
