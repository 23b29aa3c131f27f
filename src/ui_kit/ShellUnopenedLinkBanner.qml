import QtQuick
import Vorla.UiKit

// The window's one place for a link that no web browser could open (`notice`, the window's
// UnopenedLinkNotice): a card at the top of the window with ShellUnopenedLink and a close
// button. Shows while the notice holds a link; closing it dismisses the notice. It fills its
// parent (the window, or a Loader that fills the window) and takes no input outside the card.
//
//   UnopenedLinkNotice { id: unopenedLinks; window: root }
//   ShellUnopenedLinkBanner { notice: unopenedLinks }
Item {
    id: banner

    property UnopenedLinkNotice notice
    property int topMargin: 44

    anchors.fill: parent
    visible: notice !== null && notice.link !== ""
    z: 1000

    Rectangle {
        objectName: "unopenedLinkBanner"
        anchors.top: parent.top
        anchors.topMargin: banner.topMargin
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 48, 520)
        height: content.implicitHeight + 28
        radius: 10
        color: ShellPalette.overlayCardFill
        border.width: 1
        border.color: ShellPalette.overlayCardBorder

        Accessible.role: Accessible.AlertMessage
        Accessible.name: qsTr("No web browser could be opened. Open this link in your browser:")

        ShellUnopenedLink {
            id: content
            anchors.left: parent.left
            anchors.right: closeButton.left
            anchors.top: parent.top
            anchors.margins: 14
            anchors.rightMargin: 8
            link: banner.notice ? banner.notice.link : ""
        }

        ShellIconButton {
            id: closeButton
            objectName: "dismissUnopenedLinkButton"
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 8
            systemImage: "xmark"
            help: qsTr("Close")
            size: 10
            onClicked: banner.notice.dismiss()
        }
    }
}
