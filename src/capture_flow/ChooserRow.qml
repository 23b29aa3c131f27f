import QtQuick
import QtQuick.Templates as T
import Vorla.Core
import Vorla.UiKit

// One answer of the upload-type chooser: an icon tile, a title over a subtitle, and a chevron
// that moves a little to the right while the pointer is over the row.
T.AbstractButton {
    id: row

    property string glyph
    property string title
    property string subtitle

    implicitWidth: content.implicitWidth + 24
    implicitHeight: content.implicitHeight + 24
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus

    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.description: subtitle

    background: Rectangle {
        radius: 12
        color: row.hovered ? "#2a2a2a" : "#242424"
        border.width: 1
        border.color: "#2e2e2e"
        Behavior on color { enabled: !MotionPreference.reduceMotion; ColorAnimation { duration: 150; easing.type: Easing.OutQuad } }

        ShellFocusRing {
            shown: row.visualFocus
            cornerRadius: 12
        }
    }

    contentItem: Item {
        Row {
            id: content
            x: 12
            width: row.width - 24
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12

            Rectangle {
                width: 34
                height: 34
                radius: 9
                color: "#303030"
                anchors.verticalCenter: parent.verticalCenter

                ShellGlyph {
                    anchors.centerIn: parent
                    name: row.glyph
                    size: 15
                    color: "#f8f8f8"
                }
            }

            Column {
                width: content.width - 34 - 12 - 12 - 19
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2

                Text {
                    width: parent.width
                    textFormat: Text.PlainText
                    text: row.title
                    color: "#f8f8f8"
                    font: ShellFont.font(13.5, Font.Medium)
                    elide: Text.ElideRight
                }
                Text {
                    width: parent.width
                    textFormat: Text.PlainText
                    text: row.subtitle
                    color: "#888888"
                    font: ShellFont.font(12)
                    wrapMode: Text.Wrap
                }
            }

            Item {
                width: 19
                height: 14
                anchors.verticalCenter: parent.verticalCenter

                ShellGlyph {
                    x: row.hovered ? 2 : 0
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron.right"
                    size: 11
                    weight: Font.DemiBold
                    color: "#888888"
                    Behavior on x { enabled: !MotionPreference.reduceMotion; NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }
                }
            }
        }
    }
}
