import QtQuick
import Vorla.UiKit

// A spinner in the middle of the space it is given, with an optional caption below it.
Item {
    property string label

    Column {
        anchors.centerIn: parent
        spacing: 10

        ShellProgressIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            size: 24
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: text !== ""
            textFormat: Text.PlainText
            text: parent.parent.label
            color: ShellPalette.secondaryText
            font: ShellFont.font(12)
        }
    }
}
