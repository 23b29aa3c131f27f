import QtQuick
import QtQuick.Layouts
import Vorla.Core
import Vorla.Capture
import Vorla.UiKit
import Vorla.Recording

// The done step: the cover with its check badge, the title, what happens next, and "Record
// another" with, for a public upload with a link, "Share" (Copy link, Open in browser, Email…).
Item {
    id: view

    required property TrimSheetModel model

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 0

        Item {
            id: cover
            objectName: "doneCover"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 12
            implicitWidth: view.model.clip.coverBoxWidth
            implicitHeight: view.model.clip.coverBoxHeight

            ShellRoundedClip {
                anchors.fill: parent
                cornerRadius: 18

                Rectangle {
                    anchors.fill: parent
                    color: "#262626"
                }
                FrozenImage {
                    objectName: "coverImage"
                    anchors.fill: parent
                    image: view.model.clip.coverImage
                    fillMode: FrozenImage.PreserveAspectCrop
                }
                LickSweep {
                    anchors.centerIn: parent
                    repeats: false
                    delay: 0.35
                    tongue: false
                }
            }

            Item {
                objectName: "checkBadge"
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 10
                width: 32
                height: 32
                opacity: view.model.outcome.showsCheck ? 1 : 0
                scale: view.model.outcome.showsCheck ? 1 : 0.6
                Behavior on opacity { enabled: !MotionPreference.reduceMotion; NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
                Behavior on scale { enabled: !MotionPreference.reduceMotion; NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }

                ShellShadow {
                    anchors.fill: parent
                    cornerRadius: 16
                    blur: 7
                    offsetY: 4
                    color: Qt.rgba(0, 0, 0, 0.4)
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 16
                    color: "#22a35a"
                }
                ShellGlyph {
                    anchors.centerIn: parent
                    name: "checkmark"
                    size: 14
                    weight: Font.Black
                    color: "white"
                }
            }
        }

        Text {
            objectName: "doneTitle"
            Layout.fillWidth: true
            Layout.topMargin: 24
            textFormat: Text.PlainText
            text: view.model.outcome.doneTitle
            color: "#f8f8f8"
            font: ShellFont.font(22, Font.DemiBold)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        Text {
            objectName: "doneText"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Math.min(400, implicitWidth)
            Layout.maximumWidth: 400
            Layout.topMargin: 6
            textFormat: Text.PlainText
            text: view.model.outcome.doneText
            color: "#888888"
            font: ShellFont.font(13)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        Row {
            objectName: "doneActions"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 22
            Layout.bottomMargin: 12
            spacing: 8

            RecordingPillButton {
                objectName: "recordAnotherButton"
                text: "Record another"
                systemImage: "record.circle"
                onClicked: view.model.recordAnother()
            }
            RecordingPillButton {
                id: shareButton
                objectName: "shareButton"
                visible: view.model.details.isPublic && view.model.outcome.shareUrl.toString() !== ""
                text: "Share"
                systemImage: "square.and.arrow.up"
                onClicked: {
                    view.model.trackShared()
                    shareMenu.popup(shareButton, 0, shareButton.height + 4)
                }

                ShellShareMenu {
                    id: shareMenu
                    objectName: "shareMenu"
                    url: view.model.outcome.shareUrl
                    subject: view.model.details.name
                    onLinkCopied: linkToast.show("Link copied", 2000)
                }
            }
        }

    }

    ShellToast {
        id: linkToast
        objectName: "linkCopiedToast"
        bottomMargin: -8
    }
}
