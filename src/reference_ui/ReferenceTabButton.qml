import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// One tab of the reference side panel: its symbol and title, on a dark rounded box while it is
// the selected one.
T.AbstractButton {
    id: control

    property string systemImage
    property bool selected: false

    implicitHeight: Math.max(36, label.implicitHeight + 12)
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    checkable: false
    Accessible.role: Accessible.PageTab
    Accessible.name: text
    Accessible.selected: selected

    background: Rectangle {
        radius: 10
        color: control.selected ? "#262626" : "transparent"
        ShellFocusRing { shown: control.visualFocus; cornerRadius: 10 }
    }
    contentItem: Item {
        Row {
            id: label
            anchors.centerIn: parent
            spacing: 7
            ShellGlyph {
                anchors.verticalCenter: parent.verticalCenter
                name: control.systemImage
                size: 12
                color: control.selected ? "#f8f8f8" : "#888888"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: control.text
                color: control.selected ? "#f8f8f8" : "#888888"
                font: ShellFont.font(13, Font.Medium)
            }
        }
    }
}
