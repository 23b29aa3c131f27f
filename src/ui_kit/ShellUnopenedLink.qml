import QtQuick
import Vorla.UiKit

// Where a page the user asked for could not be opened in a web browser: a plain sentence, the
// link and a button that copies it, so that they can go on in a browser by hand. Shows while
// `link` is set.
//
//   ShellUnopenedLink { width: parent.width; link: model.unopenedLink }
Column {
    id: root
    objectName: "unopenedLink"

    property string link
    property bool copied: false

    visible: link !== ""
    spacing: 6
    onLinkChanged: copied = false

    Text {
        objectName: "unopenedLinkMessage"
        width: parent.width
        text: qsTr("No web browser could be opened. Open this link in your browser:")
        font: ShellFont.font(12)
        color: ShellPalette.bodyText
        wrapMode: Text.Wrap
    }
    Row {
        width: parent.width
        spacing: 10

        Text {
            id: linkText
            objectName: "unopenedLinkText"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - copyButton.width - parent.spacing
            textFormat: Text.PlainText
            text: root.link
            font: ShellFont.font(12)
            color: ShellPalette.mutedText
            elide: Text.ElideMiddle
        }
        ShellButton {
            id: copyButton
            objectName: "copyUnopenedLinkButton"
            anchors.verticalCenter: parent.verticalCenter
            kind: ShellButtonStyle.Secondary
            text: root.copied ? qsTr("Copied") : qsTr("Copy link")
            onClicked: {
                DesktopActions.copyText(root.link)
                root.copied = true
            }
        }
    }
}
