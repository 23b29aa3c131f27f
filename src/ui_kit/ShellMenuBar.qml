import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// The kit's window menu strip: dark titles on the window's dark band, each opening a ShellMenu.
// Whatever the style and palette of the desktop, nothing light shows in the window.
T.MenuBar {
    id: bar

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)
    leftPadding: 6
    spacing: 2

    delegate: T.MenuBarItem {
        id: title

        implicitWidth: label.implicitWidth + leftPadding + rightPadding
        implicitHeight: Math.max(24, label.implicitHeight + 8)
        leftPadding: 8
        rightPadding: 8
        hoverEnabled: true
        font: ShellFont.font(12.5)

        Accessible.role: Accessible.MenuItem
        Accessible.name: text

        contentItem: Text {
            id: label
            textFormat: Text.PlainText
            text: title.text
            font: title.font
            color: title.highlighted ? ShellPalette.titleText : ShellPalette.bodyText
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: 5
            color: title.highlighted || title.down ? ShellPalette.white8 : "transparent"
        }
    }

    contentItem: Row {
        spacing: bar.spacing
        Repeater {
            model: bar.contentModel
        }
    }

    background: Rectangle {
        implicitHeight: 28
        color: "#242424"
    }
}
