import QtQuick
import Vorla.Core
import Vorla.UiKit
import Vorla.CaptureFlow
import Vorla.LibraryUi

// Public or private, saved at once; a public design shows its share link (or, without a
// username, how to get one).
Column {
    id: section

    required property SampleDetailEditor editor
    readonly property bool isPublic: editor.sample.isPublic

    signal linkCopied()

    spacing: 12

    DetailSectionTitle {
        text: "Visibility"
    }

    GroupedSectionStyle {
        width: parent.width
        implicitHeight: card.implicitHeight + 4

        Column {
            id: card
            width: parent.width

            Item {
                width: parent.width
                height: Math.max(labels.implicitHeight, publicSwitch.implicitHeight) + 28

                Column {
                    id: labels
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - publicSwitch.width - 12
                    spacing: 2

                    Text {
                        objectName: "visibilityTitle"
                        textFormat: Text.PlainText
                        text: section.isPublic ? "Public" : "Private"
                        color: ShellPalette.white
                        font: ShellFont.font(13, Font.Medium)
                    }
                    Text {
                        objectName: "visibilityDescription"
                        width: parent.width
                        textFormat: Text.PlainText
                        text: section.isPublic ? "Anyone with the link can view" : "Only you can see this sample"
                        color: ShellPalette.tertiaryText
                        font: ShellFont.font(12)
                        wrapMode: Text.Wrap
                    }
                }
                ShellSwitch {
                    id: publicSwitch
                    objectName: "publicSwitch"
                    compact: true
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    Accessible.name: "Public"
                    checked: section.isPublic
                    onToggled: {
                        section.editor.setVisibility(checked)
                        checked = Qt.binding(() => section.isPublic)
                    }
                }
            }

            Column {
                objectName: "shareLinkBlock"
                width: parent.width
                visible: opacity > 0
                opacity: section.isPublic ? 1 : 0
                height: section.isPublic ? implicitHeight : 0

                Behavior on opacity {
                    enabled: !MotionPreference.reduceMotion
                    NumberAnimation { duration: 150; easing.type: Easing.InOutQuad }
                }

                DetailCardDivider {}

                Item {
                    width: parent.width
                    height: Math.max(shareRow.implicitHeight, usernameHint.implicitHeight) + 24

                    ShareRow {
                        id: shareRow
                        objectName: "shareRow"
                        width: parent.width
                        anchors.verticalCenter: parent.verticalCenter
                        visible: section.editor.shareURL.toString() !== ""
                        url: section.editor.shareURL
                        subject: section.editor.name
                        onLinkCopied: section.linkCopied()
                    }
                    Text {
                        id: usernameHint
                        objectName: "usernameHint"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: !shareRow.visible
                        text: "Set a username in Settings to share"
                        color: ShellPalette.tertiaryText
                        font: ShellFont.font(12)
                    }
                }
            }
        }
    }
}
