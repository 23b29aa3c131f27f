import QtQuick
import QtQuick.Controls
import Vorla.UiKit

// Stands in for sharing while the design is private: nobody else can see it, the owner may
// go and make it public, and the link can still be copied. `copied` starts false each time the
// popover opens.
Popup {
    id: popover

    property url url
    property bool isOwner: false
    property bool copied: false

    signal changeVisibility()

    width: 340
    padding: 18
    onAboutToShow: copied = false

    function copyLink() {
        DesktopActions.copyText(popover.url.toString())
        popover.copied = true
    }

    background: Rectangle {
        color: "#2c2c2c"
        radius: 10
        border.color: "#3a3a3a"
    }

    contentItem: Column {
        spacing: 0

        Row {
            spacing: 6
            ShellGlyph {
                anchors.verticalCenter: parent.verticalCenter
                name: "lock.fill"
                size: 13
                color: "#f8f8f8"
            }
            Text {
                objectName: "privateTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: "This design is private"
                color: "#f8f8f8"
                font: ShellFont.font(14, Font.DemiBold)
            }
        }
        Item { width: 1; height: 8 }
        Text {
            width: popover.availableWidth
            text: "Only you can see it. Anyone else who opens the link sees “Nothing to see here.”"
            color: "#d8d8d8"
            font: ShellFont.font(12.5)
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 14 }
        Row {
            spacing: 8
            // The page's pill buttons: filled for the one main action, outlined otherwise.
            ShellPillButton {
                objectName: "makePublicButton"
                visible: popover.isOwner
                text: "Make it public…"
                systemImage: "globe"
                filled: true
                onClicked: popover.changeVisibility()
            }
            ShellPillButton {
                objectName: "copyLinkButton"
                text: popover.copied ? "Link copied" : "Copy link"
                systemImage: popover.copied ? "checkmark" : "link"
                filled: !popover.isOwner
                onClicked: popover.copyLink()
            }
        }
    }
}
