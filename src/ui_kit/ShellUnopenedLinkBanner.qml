import QtQuick
import Vorla.UiKit

// The window's one place for a link that no web browser could open (`notice`, the window's
// UnopenedLinkNotice): a card at the top of the window with ShellUnopenedLink and a close
// button. Shows while the notice holds a link; closing it dismisses the notice.
//
//   UnopenedLinkNotice { id: unopenedLinks; window: root }
//   ShellUnopenedLinkBanner { notice: unopenedLinks }
Rectangle {
    id: banner
    objectName: "unopenedLinkBanner"

    property UnopenedLinkNotice notice
    property int topMargin: 44

    visible: notice !== null && notice.link !== ""
    anchors.top: parent ? parent.top : undefined
    anchors.topMargin: topMargin
    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    width: Math.min(parent ? parent.width - 48 : 520, 520)
    height: content.implicitHeight + 28
    z: 1000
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
