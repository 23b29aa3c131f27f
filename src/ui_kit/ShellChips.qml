import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// A horizontal chip selector: a click on a chip makes its text the `selection`;
// the chip whose text equals `selection` is drawn selected.
Row {
    id: root

    property var options: []
    property string selection

    signal activated(string option)

    spacing: 6

    Repeater {
        model: root.options

        T.AbstractButton {
            id: chip

            required property string modelData
            readonly property bool isSelected: modelData === root.selection

            text: modelData
            implicitWidth: label.implicitWidth + 20
            implicitHeight: Math.max(26, label.implicitHeight + 10)
            hoverEnabled: true
            focusPolicy: Qt.StrongFocus
            opacity: enabled ? 1 : 0.45

            Accessible.role: Accessible.RadioButton
            Accessible.name: modelData
            Accessible.checked: isSelected

            onClicked: {
                root.selection = modelData
                root.activated(modelData)
            }

            contentItem: Item {
                Text {
                    id: label
                    anchors.centerIn: parent
                    textFormat: Text.PlainText
                    text: chip.modelData
                    color: chip.isSelected ? ShellPalette.primaryButtonLabel : ShellPalette.bodyText
                    font: ShellFont.font(12, Font.Medium)
                }
            }

            background: Rectangle {
                radius: height / 2
                color: chip.isSelected ? ShellPalette.titleText
                     : chip.down ? ShellPalette.white12
                     : chip.hovered ? ShellPalette.white8 : ShellPalette.white6

                ShellFocusRing {
                    shown: chip.visualFocus
                    cornerRadius: parent.radius
                }
            }
        }
    }
}
