import QtQuick
import QtQuick.Templates as T
import Vorla.Core
import Vorla.UiKit

// The header row of a folding section of the token card: the label in a 72-wide column, what
// the collapsed section shows, and a chevron that turns down while `expanded`. The whole row
// is the button.
T.AbstractButton {
    id: control

    property string label
    property bool expanded: false
    default property alias summary: summaryHolder.data

    implicitHeight: Math.max(44, labelText.implicitHeight + 16)
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true

    Accessible.role: Accessible.Button
    Accessible.name: label

    contentItem: Item {
        Text {
            id: labelText
            x: 16
            width: 72
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: control.label
            color: ShellPalette.secondaryText
            font: ShellFont.font(12)
        }

        Item {
            id: summaryHolder
            x: labelText.x + labelText.width
            width: chevron.x - x - 8
            height: parent.height
            clip: true
        }

        ShellGlyph {
            id: chevron
            objectName: control.objectName + "Chevron"
            x: parent.width - 16 - width
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron.right"
            size: 10
            weight: Font.DemiBold
            color: ShellPalette.tertiaryText
            rotation: control.expanded ? 90 : 0
            Behavior on rotation {
                enabled: !MotionPreference.reduceMotion
                NumberAnimation { duration: 200; easing.type: Easing.OutQuad }
            }
        }
    }

    background: Item {
        ShellFocusRing {
            shown: control.visualFocus
            cornerRadius: 8
        }
    }
}
