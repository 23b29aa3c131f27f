import QtQuick
import Vorla.UiKit

// Window chrome for frameless windows, placed as the background of a window's content (fill
// the content with it). It keeps a 40-pt title band at the top holding our own close, minimise
// and zoom controls; dragging the band moves the window, a double click on it zooms, and the
// window's edges and corners resize it.
Item {
    id: root

    readonly property int titleBarHeight: 40
    property bool frameless: true
    property bool resizable: true
    property int resizeMargin: 5
    readonly property var window: Window.window
    readonly property bool zoomed: window ? window.visibility === Window.Maximized : false

    function close() { if (window) window.close() }
    function minimise() { if (window) window.showMinimized() }
    function zoom() {
        if (!window)
            return
        if (zoomed)
            window.showNormal()
        else
            window.showMaximized()
    }

    function applyFrameless() {
        if (window && frameless && !(window.flags & Qt.FramelessWindowHint))
            window.flags = window.flags | Qt.FramelessWindowHint
    }
    onWindowChanged: applyFrameless()
    onFramelessChanged: applyFrameless()
    Component.onCompleted: applyFrameless()

    Item {
        id: band
        objectName: "titleBand"
        width: parent.width
        height: root.titleBarHeight

        DragHandler {
            target: null
            grabPermissions: PointerHandler.CanTakeOverFromAnything
            onActiveChanged: if (active && root.window) root.window.startSystemMove()
        }
        TapHandler {
            acceptedButtons: Qt.LeftButton
            onDoubleTapped: root.zoom()
        }

        Row {
            id: lights
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            HoverHandler { id: lightsHover }

            WindowControl { objectName: "closeControl"; role: "close"; fill: "#ff5f57"; glyph: "xmark"; label: "Close"; onClicked: root.close() }
            WindowControl { objectName: "minimiseControl"; role: "minimise"; fill: "#febc2e"; glyph: "minus"; label: "Minimise"; onClicked: root.minimise() }
            WindowControl { objectName: "zoomControl"; role: "zoom"; fill: "#28c840"; glyph: "plus"; label: "Zoom"; onClicked: root.zoom() }
        }
    }

    component WindowControl: Rectangle {
        id: control
        property string role
        property color fill
        property string glyph
        property string label
        signal clicked()

        readonly property bool active: root.window ? root.window.active : true
        width: 12
        height: 12
        radius: 6
        color: active || lightsHover.hovered ? fill : "#3d3d3d"
        border.width: 0.5
        border.color: Qt.rgba(0, 0, 0, 0.25)

        Accessible.role: Accessible.Button
        Accessible.name: label
        Accessible.onPressAction: clicked()

        ShellGlyph {
            anchors.centerIn: parent
            visible: lightsHover.hovered
            name: control.glyph
            size: 7
            weight: Font.Bold
            color: Qt.rgba(0, 0, 0, 0.6)
        }

        TapHandler {
            onTapped: control.clicked()
        }
    }

    // Resize strips along the window's edges, above the content.
    Item {
        parent: root.window ? root.window.contentItem : root
        id: strips
        anchors.fill: parent
        z: 100000
        visible: root.resizable && !root.zoomed

        ResizeStrip { edges: Qt.TopEdge; x: strips.m; width: parent.width - 2 * strips.m; height: strips.m; cursor: Qt.SizeVerCursor }
        ResizeStrip { edges: Qt.BottomEdge; x: strips.m; y: parent.height - strips.m; width: parent.width - 2 * strips.m; height: strips.m; cursor: Qt.SizeVerCursor }
        ResizeStrip { edges: Qt.LeftEdge; y: strips.m; width: strips.m; height: parent.height - 2 * strips.m; cursor: Qt.SizeHorCursor }
        ResizeStrip { edges: Qt.RightEdge; x: parent.width - strips.m; y: strips.m; width: strips.m; height: parent.height - 2 * strips.m; cursor: Qt.SizeHorCursor }
        ResizeStrip { edges: Qt.TopEdge | Qt.LeftEdge; width: strips.m; height: strips.m; cursor: Qt.SizeFDiagCursor }
        ResizeStrip { edges: Qt.TopEdge | Qt.RightEdge; x: parent.width - strips.m; width: strips.m; height: strips.m; cursor: Qt.SizeBDiagCursor }
        ResizeStrip { edges: Qt.BottomEdge | Qt.LeftEdge; y: parent.height - strips.m; width: strips.m; height: strips.m; cursor: Qt.SizeBDiagCursor }
        ResizeStrip { edges: Qt.BottomEdge | Qt.RightEdge; x: parent.width - strips.m; y: parent.height - strips.m; width: strips.m; height: strips.m; cursor: Qt.SizeFDiagCursor }

        readonly property int m: root.resizeMargin
    }

    component ResizeStrip: MouseArea {
        property int edges
        property int cursor
        cursorShape: cursor
        acceptedButtons: Qt.LeftButton
        onPressed: if (root.window) root.window.startSystemResize(edges)
    }
}
