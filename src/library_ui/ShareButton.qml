import QtQuick
import Vorla.UiKit

// "Share": opens the share menu ("Copy link", "Open in browser", "Email…") below itself for
// the link current at the click.
ShellButton {
    id: button

    property url url
    property string subject

    signal linkCopied()

    text: "Share"
    kind: ShellButtonStyle.Secondary
    controlSize: ShellButtonStyle.Small
    onClicked: {
        shareMenu.url = button.url
        shareMenu.subject = button.subject
        shareMenu.popup(button, 0, button.height + 4)
    }

    ShellShareMenu {
        id: shareMenu
        objectName: "shareMenu"
        onLinkCopied: button.linkCopied()
    }
}
