import QtQuick
import Vorla.StepControls
import Vorla.UiKit

// One example reminder drawn like a desktop notification: the app's icon, the title with "now",
// and the body in at most two lines, on a translucent dark card with a soft shadow.
Item {
    id: root

    property var example: ({ id: 0, title: "", body: "" })

    implicitWidth: 380
    implicitHeight: content.implicitHeight + 24

    ShellShadow {
        anchors.fill: card
        cornerRadius: card.radius
        blur: 12
        offsetY: 6
        color: Qt.rgba(0, 0, 0, 0.30)
    }

    Rectangle {
        id: card
        anchors.fill: parent
        radius: 18
        color: Qt.rgba(0x2b / 255, 0x2b / 255, 0x2d / 255, 0.70)
        border.width: 0.5
        border.color: Qt.rgba(1, 1, 1, 0.08)
    }

    Row {
        id: content
        x: 12
        y: 12
        width: root.width - 24
        spacing: 10

        Image {
            width: 32
            height: 32
            source: "app.vorla.Vorla.svg"
            sourceSize: Qt.size(64, 64)
            asynchronous: true
            smooth: true
        }

        Column {
            width: content.width - 42
            spacing: 2

            Item {
                width: parent.width
                height: Math.max(title.implicitHeight, now.implicitHeight)

                Text {
                    id: title
                    objectName: "bannerTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, parent.width - now.implicitWidth - 6)
                    textFormat: Text.PlainText
                    text: root.example.title
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: OnboardingPalette.primaryText
                    font: ShellFont.font(13, Font.DemiBold)
                }
                Text {
                    id: now
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: "now"
                    color: OnboardingPalette.mutedText
                    font: ShellFont.font(11)
                }
            }
            Text {
                objectName: "bannerBody"
                width: parent.width
                textFormat: Text.PlainText
                text: root.example.body
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: OnboardingPalette.secondaryText
                font: ShellFont.font(12.5)
            }
        }
    }
}
