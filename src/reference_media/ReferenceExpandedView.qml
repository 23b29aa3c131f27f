import QtQuick
import QtQuick.Window
import QtQuick.Templates as T
import Vorla.UiKit
import Vorla.Reference
import Vorla.ReferenceMedia

// The design over the whole page: a still one zoomable and scrollable at full size with the
// zoom bar (out, the percentage that switches between fitting the width and the whole design,
// in), a clip as large as fits with its transport; both close with the button at the top right
// (Escape closes it through the window). Its zoom starts afresh each time it is shown.
Rectangle {
    id: root

    property ReferenceStore store
    readonly property bool isMotion: store !== null && store.isMotion
    readonly property alias zoom: zoom

    objectName: "referenceExpandedView"
    color: "#111111"

    ReferenceZoomController {
        id: zoom
        url: root.store && !root.isMotion ? root.store.imageURL : ""
        devicePixelRatio: Screen.devicePixelRatio
    }

    Loader {
        anchors.fill: parent
        anchors.topMargin: root.isMotion ? 0 : 56
        sourceComponent: root.isMotion ? motion : still
    }
    Component {
        id: still
        ReferenceZoomableImage { controller: zoom }
    }
    Component {
        id: motion
        ReferenceExpandedMotion { store: root.store }
    }

    Shortcut {
        sequences: ["Ctrl+-"]
        enabled: !root.isMotion && zoom.isReady
        onActivated: zoom.zoomOut()
    }
    Shortcut {
        sequences: ["Ctrl+=", "Ctrl++"]
        enabled: !root.isMotion && zoom.isReady
        onActivated: zoom.zoomIn()
    }
    Shortcut {
        sequences: ["Ctrl+0"]
        enabled: !root.isMotion
        onActivated: zoom.toggleFit()
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 14
        y: 12
        spacing: 4

        Rectangle {
            objectName: "zoomBar"
            visible: !root.isMotion
            width: zoomRow.implicitWidth + 6
            height: zoomRow.implicitHeight
            radius: 9
            color: ShellPalette.overlayCardFill
            border.width: 1
            border.color: ShellPalette.overlayCardBorder

            Row {
                id: zoomRow
                x: 3
                spacing: 2

                ShellIconButton {
                    objectName: "zoomOut"
                    anchors.verticalCenter: parent.verticalCenter
                    systemImage: "minus"
                    help: "Zoom out  " + ShortcutText.label("⌘−")
                    size: 11.5
                    isEnabled: zoom.isReady
                    onClicked: zoom.zoomOut()
                }
                T.AbstractButton {
                    id: percent
                    objectName: "zoomPercent"
                    anchors.verticalCenter: parent.verticalCenter
                    implicitWidth: Math.max(46, contentItem.implicitWidth + 8)
                    implicitHeight: Math.max(26, contentItem.implicitHeight + 6)
                    hoverEnabled: true
                    focusPolicy: Qt.StrongFocus
                    text: zoom.percentLabel
                    Accessible.role: Accessible.Button
                    Accessible.name: zoom.fitHelp
                    onClicked: zoom.toggleFit()
                    contentItem: Text {
                        textFormat: Text.PlainText
                        text: percent.text
                        color: ShellPalette.bodyText
                        font: ShellFont.figures(11.5, Font.Medium)
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }

                    ShellTooltip {
                        text: zoom.fitHelp
                        isHovered: percent.hovered
                    }
                }
                ShellIconButton {
                    objectName: "zoomIn"
                    anchors.verticalCenter: parent.verticalCenter
                    systemImage: "plus"
                    help: "Zoom in  " + ShortcutText.label("⌘+")
                    size: 11.5
                    isEnabled: zoom.isReady
                    onClicked: zoom.zoomIn()
                }
            }
        }

        Rectangle {
            width: close.width + 4
            height: close.height
            radius: 9
            color: ShellPalette.overlayCardFill
            border.width: 1
            border.color: ShellPalette.overlayCardBorder

            ShellIconButton {
                id: close
                objectName: "exitExpanded"
                x: 2
                systemImage: "arrow.down.right.and.arrow.up.left"
                help: "Exit expanded view  esc"
                size: 11.5
                onClicked: if (root.store) root.store.layout.isExpanded = false
            }
        }
    }
}
