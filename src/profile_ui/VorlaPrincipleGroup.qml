import QtQuick
import QtQuick.Layouts
import Vorla.UiKit
import Vorla.ProfileUi

// One card of statements: an optional title over a rule, then one row per statement (its
// symbol, the text, "From what you told Vorla" for feedback, and up to three overlapping
// designs), rows ruled apart.
Item {
    id: group

    property string title
    property string symbol
    // Rows {text, fromFeedback, evidence} (VorlaPrinciplesModel).
    property var rows: []

    implicitHeight: column.implicitHeight

    VorlaSurface {
        anchors.fill: parent
    }

    Column {
        id: column
        width: group.width

        Item {
            visible: group.title !== ""
            width: column.width
            height: Math.max(34, groupTitle.implicitHeight + 8)

            Text {
                id: groupTitle
                objectName: "groupTitle"
                x: 18
                width: parent.width - 36
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: group.title
                color: ShellPalette.mutedText
                font: ShellFont.font(11.5, Font.Medium)
                elide: Text.ElideRight
            }
        }

        Rectangle {
            visible: group.title !== ""
            width: column.width
            height: 1
            color: ShellPalette.ruleLine
        }

        Repeater {
            model: group.rows

            Column {
                id: entry

                required property var modelData
                required property int index

                width: column.width

                Rectangle {
                    visible: entry.index >= 1
                    width: entry.width
                    height: 1
                    color: ShellPalette.ruleLine
                }

                Item {
                    width: entry.width
                    height: line.implicitHeight + 26

                    RowLayout {
                        id: line
                        anchors.fill: parent
                        anchors.leftMargin: 18
                        anchors.rightMargin: 18
                        anchors.topMargin: 13
                        anchors.bottomMargin: 13
                        spacing: 12

                        Item {
                            Layout.preferredWidth: 14
                            Layout.preferredHeight: 4 + mark.height
                            Layout.alignment: Qt.AlignTop

                            ShellGlyph {
                                id: mark
                                y: 4
                                anchors.horizontalCenter: parent.horizontalCenter
                                name: group.symbol
                                size: 11
                                weight: Font.DemiBold
                                color: ShellPalette.mutedText
                            }
                        }

                        Column {
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignTop
                            spacing: 3

                            VorlaSelectableText {
                                objectName: "principleText"
                                width: parent.width
                                text: entry.modelData.text
                                color: ShellPalette.bodyText
                                font: ShellFont.font(14)
                            }

                            Text {
                                objectName: "fromFeedback"
                                visible: entry.modelData.fromFeedback
                                text: qsTr("From what you told Vorla")
                                color: ShellPalette.mutedText
                                font: ShellFont.font(11.5)
                            }
                        }

                        Row {
                            objectName: "principleTiles"
                            Layout.alignment: Qt.AlignTop
                            Layout.topMargin: 1
                            visible: entry.modelData.evidence.length > 0
                            spacing: -12

                            Repeater {
                                model: entry.modelData.evidence

                                VorlaEvidenceTile {
                                    required property var modelData

                                    width: 48
                                    height: 36
                                    radius: 8
                                    border: ShellPalette.pageBackground
                                    design: modelData
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
