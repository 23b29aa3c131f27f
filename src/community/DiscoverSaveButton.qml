import QtQuick
import QtQuick.Templates as T
import Vorla.Core
import Vorla.UiKit

// The bookmark over a discover tile's artwork: `symbol` in white on a dark disc, with `help` as
// its tooltip and `label` as its accessible name. A new symbol for the same `subject` (the
// design's id) replaces the old one with a short fade and scale; a button a grid hands another
// design shows that design's symbol at once.
T.AbstractButton {
    id: control

    property string symbol: "bookmark"
    property string help
    property string label
    property string subject

    // The subject and symbol last settled. A grid may hand over a new subject and its symbol
    // in either order, so the button settles once both are in.
    property string shownSubject
    property string shownSymbol

    function settle() {
        const replaced = shownSubject === subject && shownSymbol !== symbol
        shownSubject = subject
        shownSymbol = symbol
        if (replaced && !MotionPreference.reduceMotion)
            replace.restart()
        else
            replace.complete()
    }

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

    onSymbolChanged: Qt.callLater(settle)
    onSubjectChanged: Qt.callLater(settle)
    Component.onCompleted: settle()

    ParallelAnimation {
        id: replace
        objectName: "symbolSwap"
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
