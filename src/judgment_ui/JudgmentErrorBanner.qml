import QtQuick
import QtQuick.Layouts
import Vorla.UiKit

// One failure sentence of the judgment screens with a dismiss button. It never hides itself:
// its owner shows it while there is a message and clears the message in `dismissed`.
Rectangle {
    id: banner

    property string message
    signal dismissed()

    implicitWidth: row.implicitWidth + 14 + 8
    implicitHeight: row.implicitHeight + 20
    radius: 12
    color: Qt.rgba(ShellPalette.warning.r, ShellPalette.warning.g, ShellPalette.warning.b, 0.08)

    Accessible.role: Accessible.AlertMessage
    Accessible.name: banner.message

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 8
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        spacing: 10

        ShellGlyph {
            name: "exclamationmark.circle"
            color: ShellPalette.warning
            Layout.alignment: Qt.AlignVCenter
        }

        Text {
            objectName: "judgmentErrorMessage"
            textFormat: Text.PlainText
            text: banner.message
            font: ShellFont.font(13)
            color: "#d8d8d8"
            wrapMode: Text.Wrap
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
        }

        ShellIconButton {
            objectName: "judgmentErrorDismiss"
            systemImage: "xmark"
            help: "Dismiss"
            size: 11
            tooltipPlacement: ShellTooltipPlacement.Below
            Layout.alignment: Qt.AlignVCenter
            onClicked: banner.dismissed()
        }
    }
}
