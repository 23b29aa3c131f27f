import QtQuick
import QtQuick.Templates as T
import Vorla.Core
import Vorla.UiKit

// The bookmark over a discover tile's artwork: `symbol` in white on a dark disc, with `help` as
// its tooltip and `label` as its accessible name. A new symbol replaces the old one with a
// short fade and scale.
T.AbstractButton {
    id: control

    property string symbol: "bookmark"
    property string help
    property string label

    implicitWidth: 30
    implicitHeight: 30
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus

    Accessible.role: Accessible.Button
    Accessible.name: label

    background: Rectangle {
        radius: width / 2
        color: Qt.rgba(0, 0, 0, 0.55)

        ShellFocusRing {
            shown: control.visualFocus
            cornerRadius: 15
        }
    }

    contentItem: Item {
        ShellGlyph {
            id: glyph
            anchors.centerIn: parent
            name: control.symbol
            size: 12
            weight: Font.Medium
            color: "#ffffff"
        }
    }

    onSymbolChanged: if (!MotionPreference.reduceMotion) replace.restart()

    ParallelAnimation {
        id: replace
        NumberAnimation { target: glyph; property: "opacity"; from: 0.2; to: 1; duration: 180; easing.type: Easing.OutQuad }
        NumberAnimation { target: glyph; property: "scale"; from: 0.7; to: 1; duration: 180; easing.type: Easing.OutBack }
    }

    // Made the first time the pointer or the keyboard comes to the button: a grid has many
    // buttons and few are ever pointed at.
    Loader {
        objectName: "saveTooltip"
        active: control.hovered || control.visualFocus || item !== null

        sourceComponent: ShellTooltip {
            parent: control
            text: control.help
            isHovered: control.hovered || control.visualFocus
        }
    }
}
