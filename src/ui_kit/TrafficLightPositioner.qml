import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// Window chrome for frameless windows, placed as the background of a window's content (fill
// the content with it). It keeps a 40-pt title band at the top with the window buttons where
// the desktop puts its own (WindowButtonLayout: by default minimise, maximise and close on the
// right, close outermost), drawn as monochrome symbols. Dragging the band moves the window, a
// double click on it maximises or restores, and the window's edges and corners resize it. The
// buttons take keyboard focus (Tab) and carry their names for assistive technology. They are
// drawn above the window's content, so no page or step hides them; content in the band keeps
// clear of them with `leadingInset` and `trailingInset`.
Item {
    id: root

    readonly property int titleBarHeight: 40
    property bool frameless: true
    property bool resizable: true
    property int resizeMargin: 5
    readonly property var window: Window.window
    readonly property bool zoomed: window ? window.visibility === Window.Maximized : false
    // Room the buttons take at each end of the band, for content laid out beside them.
    readonly property real leadingInset: WindowButtonLayout.leadingExtent
    readonly property real trailingInset: WindowButtonLayout.trailingExtent
    // While a page lies over the window's content (a reference page), the close button closes
    // that page and says so: `closesPage` and its name, `pageCloseText`. The window closes
    // once no such page is left.
    property bool closesPage: false
    property string pageCloseText: qsTr("Close page")
    signal pageCloseRequested()

    function close() {
        if (closesPage)
            pageCloseRequested()
        else if (window)
            window.close()
    }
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

        ShellWindowDrag {
            window: root.window
        }
        TapHandler {
            acceptedButtons: Qt.LeftButton
            onDoubleTapped: root.zoom()
        }
    }

    // The buttons, above everything in the window but its popups and resize strips.
    Item {
        id: buttons
        objectName: "windowButtons"
        parent: root.window ? root.window.contentItem : root
        x: root.window ? root.mapToItem(parent, 0, 0).x : 0
        y: root.window ? root.mapToItem(parent, 0, 0).y : 0
        width: root.width
        height: root.titleBarHeight
        z: 99999

        Row {
            id: leadingButtons
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            Repeater {
                model: WindowButtonLayout.leading
                WindowButton { role: modelData }
            }
        }

        Row {
            id: trailingButtons
            x: buttons.width - width - 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            Repeater {
                model: WindowButtonLayout.trailing
                WindowButton { role: modelData }
            }
        }
    }

    component WindowButton: T.AbstractButton {
        id: button

        // "minimize", "maximize" or "close".
        property string role
        readonly property bool active: root.window ? root.window.active : true
        readonly property color symbolColor: hovered || visualFocus ? ShellPalette.titleText
                                             : active ? ShellPalette.bodyText : ShellPalette.mutedText

        objectName: role + "Control"
        text: role === "close" ? (root.closesPage ? root.pageCloseText : qsTr("Close"))
              : role === "minimize" ? qsTr("Minimize")
              : root.zoomed ? qsTr("Restore") : qsTr("Maximize")
        implicitWidth: 24
        implicitHeight: 24
        padding: 0
        hoverEnabled: true
        focusPolicy: Qt.TabFocus

        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.onPressAction: clicked()
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()

        onClicked: {
            if (role === "close")
                root.close()
            else if (role === "minimize")
                root.minimise()
            else
                root.zoom()
        }

        background: Rectangle {
            radius: width / 2
            color: button.down ? ShellPalette.white12 : button.hovered ? ShellPalette.white8 : ShellPalette.white5

            ShellFocusRing {
                shown: button.visualFocus
                cornerRadius: width / 2
            }
        }

        contentItem: Item {
            // Minimise: a line low in the square.
            Rectangle {
                visible: button.role === "minimize"
                anchors.horizontalCenter: parent.horizontalCenter
                y: 15
                width: 8
                height: 1.5
                color: button.symbolColor
            }
            // Maximise: a square; restore: a square with the corner of another behind it.
            Rectangle {
                visible: button.role === "maximize"
                x: root.zoomed ? 7.5 : 8
                y: root.zoomed ? 9.5 : 8
                width: root.zoomed ? 7 : 8
                height: width
                radius: 1
                color: "transparent"
                border.width: 1.5
                border.color: button.symbolColor
            }
            Rectangle {
                visible: button.role === "maximize" && root.zoomed
                x: 9.5; y: 7.5; width: 7; height: 1.5
                color: button.symbolColor
            }
            Rectangle {
                visible: button.role === "maximize" && root.zoomed
                x: 15; y: 7.5; width: 1.5; height: 7
                color: button.symbolColor
            }
            // Close: a cross.
            Repeater {
                model: button.role === "close" ? [45, -45] : []
                Rectangle {
                    anchors.centerIn: parent
                    width: 10
                    height: 1.5
                    radius: 0.75
                    rotation: modelData
                    antialiasing: true
                    color: button.symbolColor
                }
            }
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
