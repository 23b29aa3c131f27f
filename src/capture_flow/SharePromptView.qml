import QtQuick
import Vorla.CaptureFlow
import Vorla.Capture
import Vorla.UiKit

// The last step of the capture panel: the save is confirmed; a design with a public link
// offers "Copy link" and a share menu; "Done" ends the flow.
Item {
    id: root
    objectName: "sharePromptView"

    required property CaptureManager captureManager
    property CaptureFlowModel flow
    property bool showsScreenshot: true
    readonly property SharePromptStep step: share

    implicitWidth: 380
    implicitHeight: column.implicitHeight + 40

    SharePromptStep {
        id: share
        captureManager: root.captureManager
    }

    Column {
        id: column
        x: 20
        y: 20
        width: root.width - 40

        StepPreview {
            objectName: "stepPreview"
            visible: root.showsScreenshot
            width: parent.width
            image: root.captureManager.screenshot
            imageSize: root.flow ? root.flow.screenshotSize : Qt.size(0, 0)
            maxImageHeight: 120
            cornerRadius: 8
            shadowOpacity: 0.3
            shadowBlur: 12
            shadowOffset: 4
        }

        Item { width: 1; height: root.showsScreenshot ? 20 : 0 }

        ShellGlyph {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "checkmark.circle.fill"
            size: 28
            color: "#30d158"
        }

        Item { width: 1; height: 8 }

        Text {
            objectName: "savedTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Saved!")
            color: ShellPalette.white
            font: ShellFont.font(17, Font.DemiBold)
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Item { width: 1; height: 2 }

        Text {
            objectName: "savedSubtitle"
            width: parent.width
            textFormat: Text.PlainText
            text: share.subtitle
            color: ShellPalette.secondaryText
            font: ShellFont.font(13)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        Column {
            visible: share.hasLink
            width: parent.width
            topPadding: 20
            spacing: 8

            ShellButton {
                id: copyButton
                objectName: "copyLinkButton"
                width: parent.width
                height: Math.max(32, implicitHeight)
                kind: ShellButtonStyle.Primary
                text: share.copyText
                systemImage: share.copySymbol
                onClicked: share.copyLink()
            }

            ShellButton {
                id: shareButton
                objectName: "shareButton"
                width: parent.width
                height: Math.max(32, implicitHeight)
                text: qsTr("Share")
                systemImage: "square.and.arrow.up"
                Accessible.description: qsTr("Copy, open or email the link")
                onClicked: shareMenu.popup(shareButton, 0, shareButton.height + 4)

                // The outlined button: a white label and an outline that holds up on the dark panel.
                contentItem: ShellButtonLabel {
                    text: shareButton.text
                    systemImage: shareButton.systemImage
                    color: ShellPalette.white
                    textSize: 14
                    font: ShellFont.font(14, Font.DemiBold)
                }
                background: Rectangle {
                    objectName: "shareButtonOutline"
                    radius: 8
                    color: shareButton.down ? ShellPalette.white5 : "transparent"
                    border.width: 1
                    border.color: ShellPalette.outline

                    ShellFocusRing {
                        shown: shareButton.visualFocus
                        cornerRadius: 8
                    }
                }
            }
        }

        Item { width: 1; height: 12 }

        FlowPlainButton {
            objectName: "doneButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Done")
            labelColor: ShellPalette.tertiaryText
            onClicked: share.done()
        }
    }

    ShellShareMenu {
        id: shareMenu
        objectName: "shareMenu"
        url: share.shareURL
        subject: share.savedName
        onLinkCopied: share.showCopied()
    }
}
