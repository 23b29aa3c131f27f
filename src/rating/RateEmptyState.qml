import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Vorla.Rating
import Vorla.UiKit

// No design left to rate: "All caught up" and the refresh, which rests after finding nothing.
Item {
    id: root

    property RateStore store

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width, 520)
        spacing: 16

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 80
            implicitHeight: 80
            radius: 40
            color: ShellPalette.quaternaryFill
            ShellGlyph {
                anchors.centerIn: parent
                name: "hand.thumbsup"
                size: 40
                color: ShellPalette.secondaryText
            }
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("All caught up")
            color: ShellPalette.primaryText
            font: ShellFont.font(22, Font.DemiBold)
            Accessible.role: Accessible.Heading
        }
        Text {
            Layout.fillWidth: true
            Layout.leftMargin: 40
            Layout.rightMargin: 40
            textFormat: Text.PlainText
            text: qsTr("No more designs to rate right now.") + "\n" + qsTr("Check back later for fresh content.")
            color: ShellPalette.secondaryText
            font: ShellFont.font(15)
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        Item {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: Math.max(nothingNew.implicitWidth, refresh.implicitWidth)
            implicitHeight: Math.max(nothingNew.implicitHeight, refresh.implicitHeight)

            RowLayout {
                id: nothingNew
                objectName: "nothingNew"
                anchors.centerIn: parent
                spacing: 6
                opacity: root.store.showNothingNew ? 1 : 0
                scale: root.store.showNothingNew ? 1 : 0.95
                visible: opacity > 0
                Behavior on opacity { enabled: !root.store.reduceMotion; NumberAnimation { duration: 250; easing.type: Easing.InOutQuad } }
                Behavior on scale { enabled: !root.store.reduceMotion; NumberAnimation { duration: 250; easing.type: Easing.InOutQuad } }
                ShellGlyph {
                    name: "arrow.clockwise"
                    size: 13
                    weight: Font.DemiBold
                    color: ShellPalette.secondaryText
                }
                Text {
                    text: qsTr("Nothing new yet")
                    color: ShellPalette.secondaryText
                    font: ShellFont.font(14, Font.Medium)
                }
            }

            T.Button {
                id: refresh
                objectName: "refreshButton"
                anchors.centerIn: parent
                implicitWidth: refreshLabel.implicitWidth + 48
                implicitHeight: refreshLabel.implicitHeight + 20
                text: qsTr("Refresh")
                Accessible.name: text
                enabled: !root.store.refreshCooldown
                visible: shown > 0
                readonly property real shown: root.store.showNothingNew ? 0 : 1
                opacity: shown * (enabled ? 1 : 0.4)
                Behavior on opacity { enabled: !root.store.reduceMotion; NumberAnimation { duration: 250; easing.type: Easing.InOutQuad } }
                onClicked: root.store.refreshCandidates()
                contentItem: Text {
                    id: refreshLabel
                    textFormat: Text.PlainText
                    text: refresh.text
                    color: ShellPalette.primaryText
                    font: ShellFont.font(15, Font.DemiBold)
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    radius: height / 2
                    color: ShellPalette.quaternaryFill
                }
            }
        }
    }
}
