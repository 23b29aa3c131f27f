import QtQuick
import QtQuick.Layouts
import Vorla.UiKit
import Vorla.ProfileUi

// The head of the profile form: the page's title, when the profile was last written and when
// the next update becomes possible (or that one runs), the Share menu for the profile's public
// link and "Update profile" while the update banner does not offer it.
RowLayout {
    id: header

    required property ProfilePageStore store

    // Fired after "Copy link", for the page's toast.
    signal linkCopied()

    spacing: 16

    Column {
        Layout.alignment: Qt.AlignVCenter
        Layout.fillWidth: true
        spacing: 5

        Text {
            objectName: "headerTitle"
            text: qsTr("Vorla profile")
            color: "#f8f8f8"
            font.family: ShellFont.font(26).family
            font.pixelSize: ShellFont.font(26).pixelSize
            font.weight: Font.DemiBold
            font.letterSpacing: -0.4
        }

        Text {
            objectName: "headerSubtitle"
            width: parent.width
            text: header.store.headerSubtitle
            textFormat: Text.PlainText
            color: "#888888"
            font: ShellFont.font(13.5)
            elide: Text.ElideRight
        }
    }

    Item {
        Layout.minimumWidth: 12
        Layout.preferredWidth: 12
    }

    ShellButton {
        id: shareButton
        objectName: "shareButton"
        Layout.alignment: Qt.AlignVCenter
        visible: header.store.shareURL.toString() !== ""
        kind: ShellButtonStyle.Secondary
        text: qsTr("Share")
        systemImage: "square.and.arrow.up"
        onClicked: shareMenu.popup(shareButton, 0, shareButton.height + 4)

        ShellShareMenu {
            id: shareMenu
            objectName: "shareMenu"
            url: header.store.shareURL
            subject: header.store.shareSubject
            message: header.store.shareMessage
            onLinkCopied: header.linkCopied()
        }
    }

    ShellButton {
        id: updateButton
        objectName: "updateButton"
        Layout.alignment: Qt.AlignVCenter
        visible: header.store.showsUpdateButton
        enabled: header.store.canUpdate
        kind: ShellButtonStyle.Secondary
        text: header.store.updateButtonTitle
        onClicked: header.store.updateProfile()

        contentItem: Row {
            spacing: 6

            ShellSpinner {
                objectName: "updateSpinner"
                anchors.verticalCenter: parent.verticalCenter
                visible: header.store.isGenerating
                width: 12
                height: 12
                color: updateButton.labelColor
            }

            ShellGlyph {
                anchors.verticalCenter: parent.verticalCenter
                visible: !header.store.isGenerating
                name: "arrow.triangle.2.circlepath"
                size: updateButton.textSize
                weight: Font.Medium
                color: updateButton.labelColor
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: updateButton.text
                color: updateButton.labelColor
                font: updateButton.font
            }
        }
    }
}
