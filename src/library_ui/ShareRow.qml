import QtQuick
import Vorla.UiKit
import Vorla.LibraryUi

// A design's public link on one line, shortened in its middle when long, and the Share
// button for it. `subject` heads an emailed link.
Item {
    id: row

    property url url
    property string subject

    signal linkCopied()

    implicitWidth: link.implicitWidth + 8 + button.implicitWidth
    implicitHeight: Math.max(link.implicitHeight, button.implicitHeight)

    Text {
        id: link
        objectName: "shareLink"
        anchors.left: parent.left
        anchors.right: button.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: row.url.toString()
        textFormat: Text.PlainText
        color: ShellPalette.tertiaryText
        font: ShellFont.monospaced(11)
        elide: Text.ElideMiddle
        maximumLineCount: 1
    }
    ShareButton {
        id: button
        objectName: "shareButton"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        url: row.url
        subject: row.subject
        onLinkCopied: row.linkCopied()
    }
}
