import QtQuick
import QtQuick.Layouts
import Vorla.Rating
import Vorla.UiKit

// One reaction of the introduction welcome: its key over its label, on the tint.
Rectangle {
    id: root

    property string key
    property string label
    property color tint

    implicitHeight: column.implicitHeight + 24
    radius: 12
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.09)

    ColumnLayout {
        id: column
        anchors.centerIn: parent
        spacing: 6
        RatingKeycap {
            Layout.alignment: Qt.AlignHCenter
            key: root.key
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            textFormat: Text.PlainText
            text: root.label
            color: root.tint
            font: ShellFont.font(12.5, Font.Medium)
        }
    }
}
