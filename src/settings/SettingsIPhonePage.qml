import QtQuick
import Vorla.UiKit

// The iPhone page: what the companion app does, over the application's QR card `qrCard`
// (a Component of the main window, made with its size).
Column {
    id: root

    property Component qrCard

    GroupedSectionStyle {
        width: root.width

        Column {
            width: parent.width

            Item {
                width: parent.width
                height: explanation.implicitHeight + 25

                ShellGlyph {
                    id: phone
                    x: (20 - width) / 2
                    anchors.verticalCenter: explanation.verticalCenter
                    name: "iphone"
                    size: 14
                    color: ShellPalette.white
                }
                Column {
                    id: explanation
                    x: 32
                    y: 12
                    width: parent.width - x
                    spacing: 3
                    Text {
                        text: qsTr("Get the iOS app")
                        color: ShellPalette.white
                        font: ShellFont.font(13, Font.Medium)
                    }
                    Text {
                        width: parent.width
                        text: qsTr("Save designs from any app on your phone. They sync to this computer.")
                        color: ShellPalette.secondaryText
                        font: ShellFont.font(12)
                        wrapMode: Text.Wrap
                    }
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: ShellPalette.rowSeparator
                }
            }

            Item {
                width: parent.width
                height: card.height + 40

                Loader {
                    id: card
                    objectName: "qrCard"
                    anchors.centerIn: parent
                    sourceComponent: root.qrCard
                    onLoaded: if (item.hasOwnProperty("size")) item.size = 148
                }
            }
        }
    }
}
