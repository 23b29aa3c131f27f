import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// The share control of a public reference: the share symbol in a 26-pt square that opens the
// share menu ("Copy link", "Open in browser", "Email…") for `url`, with `title` as the mail's
// subject. `linkCopied` lets the bar confirm the copy.
T.AbstractButton {
    id: button

    property url url
    property string title

    signal linkCopied()

    implicitWidth: 26
    implicitHeight: 26
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: "Share"
    onClicked: {
        shareMenu.url = button.url
        shareMenu.subject = button.title
        shareMenu.popup(button, 0, button.height + 4)
    }

    background: Rectangle {
        radius: 6
        color: button.hovered || button.pressed ? "#262626" : "transparent"
        ShellFocusRing { shown: button.visualFocus; cornerRadius: 6 }
    }
    contentItem: Item {
        ShellGlyph {
            anchors.centerIn: parent
            name: "square.and.arrow.up"
            size: 12
            color: "#939393"
        }
    }

    ShellTooltip { text: "Share"; isHovered: button.hovered }

    ShellShareMenu {
        id: shareMenu
        objectName: "shareMenu"
        onLinkCopied: button.linkCopied()
    }
}
