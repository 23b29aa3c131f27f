import QtQuick
import QtQuick.Layouts
import Vorla.Rating
import Vorla.UiKit

// Under the deck outside the introduction: "History" and the session's count.
Item {
    id: root

    property RateStore store

    implicitHeight: row.implicitHeight + 20

    RowLayout {
        id: row
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 14

        RatingControlStyle {
            objectName: "historyButton"
            bordered: true
            text: qsTr("History")
            help: qsTr("Browse your ratings, bookmark designs, or remove a rating")
            implicitHeight: Math.max(30, historyRow.implicitHeight + 10)
            onClicked: root.store.overlays.showHistory = true
            contentItem: Item {
                implicitWidth: historyRow.implicitWidth + 24
                implicitHeight: historyRow.implicitHeight
                RowLayout {
                    id: historyRow
                    anchors.centerIn: parent
                    spacing: 6
                    ShellGlyph {
                        name: "clock.arrow.circlepath"
                        size: 12
                        weight: Font.Medium
                        color: ShellPalette.secondaryText
                    }
                    Text {
                        text: qsTr("History")
                        color: ShellPalette.secondaryText
                        font: ShellFont.font(12, Font.Medium)
                    }
                }
            }
        }
        Text {
            objectName: "sessionCount"
            visible: root.store.sessionRatingCount > 0
            textFormat: Text.PlainText
            text: root.store.sessionCountText
            color: ShellPalette.tertiaryText
            font: ShellFont.font(12)
        }
    }
}
