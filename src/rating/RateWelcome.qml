import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Vorla.Rating
import Vorla.UiKit

// The first visit to the rate screen on this computer: what rating is for, the three
// reactions, and "Start swiping".
Item {
    id: root

    signal startSwiping()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item { Layout.fillHeight: true }

        Rectangle {
            id: card
            objectName: "welcomeCard"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Math.min(440, root.width - 48)
            implicitHeight: cardColumn.implicitHeight + 48
            radius: 12
            color: ShellPalette.raisedSurface
            border.width: 1
            border.color: ShellPalette.separator
            clip: true

            ColumnLayout {
                id: cardColumn
                x: 24
                y: 24
                width: parent.width - 48
                spacing: 24

                Item {
                    Layout.fillWidth: true
                    implicitHeight: 200
                    Repeater {
                        model: [
                            { fill: Qt.rgba(0.95, 0.80, 0.78, 1), angle: -12, dx: -60, dy: -10 },
                            { fill: Qt.rgba(0.75, 0.82, 0.95, 1), angle: -6, dx: -20, dy: -20 },
                            { fill: Qt.rgba(0.72, 0.92, 0.78, 1), angle: 8, dx: 40, dy: -5 }
                        ]
                        Rectangle {
                            required property var modelData
                            width: 140
                            height: 100
                            radius: 12
                            x: (parent.width - width) / 2 + modelData.dx
                            y: (parent.height - height) / 2 + modelData.dy
                            rotation: modelData.angle
                            color: modelData.fill
                            antialiasing: true
                        }
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 16

                    Rectangle {
                        Layout.alignment: Qt.AlignHCenter
                        implicitWidth: badge.implicitWidth + 24
                        implicitHeight: badge.implicitHeight + 12
                        radius: height / 2
                        color: ShellPalette.quaternaryFill
                        Text {
                            id: badge
                            anchors.centerIn: parent
                            text: qsTr("TAKES ABOUT 2 MINUTES")
                            color: ShellPalette.secondaryText
                            font.pixelSize: ShellFont.font(11).pixelSize
                            font.weight: Font.DemiBold
                            font.letterSpacing: 0.5
                        }
                    }
                    Text {
                        Layout.fillWidth: true
                        textFormat: Text.PlainText
                        text: qsTr("Swipe on designs.") + "\n" + qsTr("Build your vorla.")
                        color: ShellPalette.primaryText
                        font: ShellFont.font(26, Font.Bold)
                        horizontalAlignment: Text.AlignHCenter
                        Accessible.role: Accessible.Heading
                    }
                    Text {
                        Layout.fillWidth: true
                        Layout.leftMargin: 24
                        Layout.rightMargin: 24
                        text: qsTr("You'll see real work from the community. React to each one and we'll map what you gravitate toward.")
                        color: ShellPalette.secondaryText
                        font: ShellFont.font(15)
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                    }
                    RowLayout {
                        Layout.alignment: Qt.AlignHCenter
                        Layout.topMargin: 4
                        spacing: 12
                        Repeater {
                            model: [
                                { label: qsTr("Don't like"), symbol: "hand.thumbsdown", tint: RateColors.ratingRed },
                                { label: qsTr("It’s OK"), symbol: "", tint: RateColors.ratingAmber },
                                { label: qsTr("Love it"), symbol: "heart.fill", tint: RateColors.ratingGreen }
                            ]
                            Rectangle {
                                required property var modelData
                                implicitWidth: chip.implicitWidth + 24
                                implicitHeight: chip.implicitHeight + 16
                                radius: 10
                                color: Qt.rgba(modelData.tint.r, modelData.tint.g, modelData.tint.b, 0.08)
                                RowLayout {
                                    id: chip
                                    anchors.centerIn: parent
                                    spacing: 6
                                    ShellGlyph {
                                        visible: modelData.symbol !== ""
                                        name: modelData.symbol
                                        size: 12
                                        weight: Font.DemiBold
                                        color: modelData.tint
                                    }
                                    Text {
                                        textFormat: Text.PlainText
                                        text: modelData.label
                                        color: modelData.tint
                                        font: ShellFont.font(13, Font.Medium)
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        Item { Layout.fillHeight: true }

        T.Button {
            objectName: "startSwipingButton"
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 60
            implicitWidth: Math.min(320, root.width - 48)
            implicitHeight: startRow.implicitHeight + 24
            text: qsTr("Start swiping")
            Accessible.name: text
            onClicked: root.startSwiping()
            contentItem: Item {
                RowLayout {
                    id: startRow
                    anchors.centerIn: parent
                    spacing: 8
                    Text {
                        text: qsTr("Start swiping")
                        color: ShellPalette.primaryButtonLabel
                        font: ShellFont.font(15, Font.DemiBold)
                    }
                    ShellGlyph {
                        name: "arrow.right"
                        size: 13
                        weight: Font.DemiBold
                        color: ShellPalette.primaryButtonLabel
                    }
                }
            }
            background: Rectangle {
                radius: 10
                color: parent.down ? ShellPalette.primaryButtonPressed : ShellPalette.primaryButtonFill
            }
        }
    }
}
