import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit
import Vorla.ProfileUi

// "How your vorla has changed": the profile's history as a rail of months, newest on top, the
// newest four until "Show N earlier months" reveals the rest. Draws nothing, header included,
// for a history without months.
Column {
    id: section

    // A VorlaHistory.
    property var history
    property bool expanded: false

    readonly property alias model: timelineModel

    visible: timelineModel.shown
    spacing: 0

    VorlaTimelineModel {
        id: timelineModel
        history: section.history
        expanded: section.expanded
    }

    VorlaSectionHeader {
        width: section.width
        title: qsTr("How your vorla has changed")
        description: timelineModel.sinceLine
    }

    Item {
        objectName: "monthList"
        width: section.width
        height: monthColumn.height

        // The rail behind the dots.
        Rectangle {
            objectName: "rail"
            x: 5
            y: 12
            width: 1
            height: Math.max(0, parent.height - 24)
            color: ShellPalette.ruleLine
        }

        Column {
            id: monthColumn
            width: parent.width

            Repeater {
                model: timelineModel.months

                VorlaTimelineMonth {
                    required property var modelData
                    width: monthColumn.width
                    month: modelData
                }
            }
        }
    }

    T.AbstractButton {
        id: earlier
        objectName: "showEarlierButton"
        x: 24
        visible: timelineModel.showsEarlierButton
        implicitHeight: Math.max(30, earlierRow.implicitHeight + 8)
        implicitWidth: earlierRow.implicitWidth
        hoverEnabled: true
        padding: 0
        Accessible.name: timelineModel.earlierText
        onClicked: section.expanded = true

        contentItem: Item {
            Row {
                id: earlierRow
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4

                Text {
                    objectName: "showEarlierText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: timelineModel.earlierText
                    color: earlier.hovered ? ShellPalette.bodyText : ShellPalette.mutedText
                    font: ShellFont.font(12.5, Font.Medium)
                }
                ShellGlyph {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron.down"
                    size: 9.5
                    weight: Font.DemiBold
                    color: ShellPalette.mutedText
                }
            }
        }
    }
}
