import QtQuick
import QtQuick.Layouts
import Vorla.UiKit
import Vorla.ProfileUi

// The card "What shapes your vorla": one row per input of the profile, with the "Up to date"
// mark in the header. Clicks leave by the row's id: openRequested for the row itself (only rows
// that open something), actionTriggered for its button.
Column {
    id: list

    // VorlaSource values, or maps with its field names.
    property var sources: []
    property bool upToDate: false

    signal openRequested(string id)
    signal actionTriggered(string id)

    readonly property alias model: sourcesModel

    spacing: 0

    VorlaSourcesListModel {
        id: sourcesModel
        sources: list.sources
    }

    Item {
        width: list.width
        height: header.implicitHeight + 12

        RowLayout {
            id: header
            width: parent.width

            Text {
                Layout.alignment: Qt.AlignBaseline
                text: qsTr("What shapes your vorla")
                color: ShellPalette.titleText
                font: ShellFont.font(15, Font.DemiBold)
            }

            Item { Layout.fillWidth: true }

            Row {
                objectName: "upToDateMark"
                Layout.alignment: Qt.AlignVCenter
                visible: list.upToDate
                spacing: 4

                ShellGlyph {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "checkmark"
                    size: 10
                    weight: Font.Bold
                    color: ProfileColors.profileGreen
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Up to date")
                    color: ShellPalette.mutedText
                    font: ShellFont.font(12.5)
                }
            }
        }
    }

    Item {
        width: list.width
        height: rows.implicitHeight
        clip: true

        VorlaSurface {
            anchors.fill: parent
        }

        Column {
            id: rows
            width: parent.width

            Repeater {
                model: sourcesModel.rows

                Column {
                    id: entry

                    required property var modelData
                    required property int index

                    width: rows.width

                    Rectangle {
                        visible: entry.index > 0
                        width: rows.width
                        height: 1
                        color: ShellPalette.ruleLine
                    }

                    VorlaSourceRow {
                        width: rows.width
                        height: implicitHeight
                        source: entry.modelData
                        onOpenRequested: list.openRequested(entry.modelData.id)
                        onActionTriggered: list.actionTriggered(entry.modelData.id)
                    }
                }
            }
        }
    }
}
