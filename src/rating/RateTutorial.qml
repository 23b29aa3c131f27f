import QtQuick
import QtQuick.Layouts
import Vorla.Rating
import Vorla.UiKit

// "How to react": the three reactions with their keys and drags, once after "Start swiping".
// A click anywhere closes it.
Item {
    id: root

    signal dismiss()

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.6)
    }
    MouseArea {
        objectName: "tutorialBackdrop"
        anchors.fill: parent
        onClicked: root.dismiss()
    }

    ShellShadow {
        anchors.fill: card
        cornerRadius: card.radius
        blur: 30
        offsetY: 12
        color: Qt.rgba(0, 0, 0, 0.4)
    }

    Rectangle {
        id: card
        objectName: "tutorialCard"
        anchors.centerIn: parent
        width: 360
        height: column.implicitHeight + 44
        radius: 16
        color: ShellPalette.overlayCardFill
        border.width: 1
        border.color: ShellPalette.overlayCardBorder

        ColumnLayout {
            id: column
            x: 22
            y: 22
            width: parent.width - 44
            spacing: 0

            Text {
                text: qsTr("How to react")
                color: ShellPalette.titleText
                font: ShellFont.font(17, Font.DemiBold)
                Accessible.role: Accessible.Heading
            }
            Text {
                Layout.fillWidth: true
                Layout.topMargin: 4
                text: qsTr("Drag the card, use the buttons, or press an arrow key.")
                color: ShellPalette.mutedText
                font: ShellFont.font(13)
                wrapMode: Text.Wrap
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.topMargin: 16
                implicitHeight: legend.implicitHeight
                radius: 12
                color: "#242424"

                ColumnLayout {
                    id: legend
                    width: parent.width
                    spacing: 0
                    Repeater {
                        model: [
                            { key: "←", label: qsTr("Don’t like"), hint: qsTr("Drag left"), tint: RateColors.ratingRed },
                            { key: "↑", label: qsTr("It’s OK"), hint: qsTr("Drag up"), tint: RateColors.ratingAmber },
                            { key: "→", label: qsTr("Love it"), hint: qsTr("Drag right"), tint: RateColors.ratingGreen }
                        ]
                        Item {
                            required property var modelData
                            required property int index
                            Layout.fillWidth: true
                            implicitHeight: 46
                            Rectangle {
                                visible: index > 0
                                width: parent.width
                                height: 1
                                color: ShellPalette.rowSeparator
                            }
                            RowLayout {
                                anchors.fill: parent
                                anchors.leftMargin: 14
                                anchors.rightMargin: 14
                                spacing: 12
                                Rectangle {
                                    implicitWidth: 28
                                    implicitHeight: 28
                                    radius: 7
                                    color: "#333333"
                                    Text {
                                        anchors.centerIn: parent
                                        textFormat: Text.PlainText
                                        text: modelData.key
                                        color: ShellPalette.titleText
                                        font: ShellFont.font(13, Font.DemiBold)
                                    }
                                }
                                Rectangle {
                                    implicitWidth: 7
                                    implicitHeight: 7
                                    radius: 3.5
                                    color: modelData.tint
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    text: modelData.label
                                    color: ShellPalette.bodyText
                                    font: ShellFont.font(13, Font.Medium)
                                }
                                Item { Layout.fillWidth: true }
                                Text {
                                    textFormat: Text.PlainText
                                    text: modelData.hint
                                    color: ShellPalette.mutedText
                                    font: ShellFont.font(12)
                                }
                            }
                        }
                    }
                }
            }
            ShellButton {
                objectName: "tutorialGotItButton"
                Layout.fillWidth: true
                Layout.topMargin: 16
                Layout.preferredHeight: Math.max(32, implicitHeight)
                kind: ShellButtonStyle.Primary
                text: qsTr("Got it")
                onClicked: root.dismiss()
            }
        }
    }
}
