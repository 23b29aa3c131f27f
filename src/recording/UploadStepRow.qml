import QtQuick
import QtQuick.Layouts
import Vorla.UiKit

// One row of the uploading step's list: a check mark for a finished step, a spinner for the
// current one and a hollow circle for a later one; the label; and, on the upload row, the percent.
RowLayout {
    id: row

    required property int index
    required property string label
    required property int current
    property string percent

    spacing: 10

    Item {
        objectName: "mark"
        readonly property string kind: row.index < row.current ? "done" : row.index === row.current ? "current" : "later"
        implicitWidth: 16
        implicitHeight: 16

        ShellGlyph {
            anchors.centerIn: parent
            visible: parent.kind === "done"
            name: "checkmark"
            size: 11
            weight: Font.Bold
            color: "#f8f8f8"
        }
        ShellSpinner {
            anchors.centerIn: parent
            visible: parent.kind === "current"
            scale: 0.8
            color: "#f8f8f8"
        }
        Rectangle {
            anchors.centerIn: parent
            visible: parent.kind === "later"
            width: 13
            height: 13
            radius: 6.5
            color: "transparent"
            border.width: 1
            border.color: Qt.rgba(0x88 / 255, 0x88 / 255, 0x88 / 255, 0.6)
        }
    }
    Text {
        objectName: "label"
        textFormat: Text.PlainText
        text: row.label
        color: row.index > row.current ? "#888888" : "#f8f8f8"
        font: ShellFont.font(13, row.index === row.current ? Font.Medium : Font.Normal)
    }
    Item {
        Layout.fillWidth: true
        Layout.minimumWidth: 8
    }
    Text {
        objectName: "percent"
        visible: row.percent !== ""
        textFormat: Text.PlainText
        text: row.percent
        color: "#d8d8d8"
        font: ShellFont.figures(12.5)
    }
}
