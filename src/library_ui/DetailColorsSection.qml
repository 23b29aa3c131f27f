import QtQuick
import Vorla.UiKit
import Vorla.LibraryUi

// The extracted palette as swatches with their hex text and role, in columns at least 80 wide.
Column {
    id: section

    required property SampleDetailEditor editor

    spacing: 12

    DetailSectionTitle {
        text: "Colors"
    }

    GroupedSectionStyle {
        width: parent.width
        implicitHeight: block.implicitHeight + 28 + 4

        Item {
            id: block
            y: 14
            width: parent.width
            implicitHeight: swatches.visible ? swatches.implicitHeight : noColors.implicitHeight

            Grid {
                id: swatches
                objectName: "swatches"
                readonly property int columnCount: Math.max(1, Math.floor((width + columnSpacing) / (80 + columnSpacing)))
                readonly property real cellWidth: (width - (columnCount - 1) * columnSpacing) / columnCount
                width: parent.width
                visible: section.editor.colors.length > 0
                columns: columnCount
                columnSpacing: 8
                rowSpacing: 12

                Repeater {
                    objectName: "swatchRepeater"
                    model: section.editor.colors

                    Column {
                        required property var modelData
                        width: swatches.cellWidth
                        spacing: 4

                        Rectangle {
                            width: parent.width
                            height: 32
                            radius: 8
                            color: parent.modelData.color
                            border.width: 1
                            border.color: ShellPalette.white8
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: parent.modelData.hex
                            textFormat: Text.PlainText
                            color: ShellPalette.secondaryText
                            font: ShellFont.monospaced(10)
                        }
                        Text {
                            objectName: "swatchRole"
                            anchors.horizontalCenter: parent.horizontalCenter
                            visible: parent.modelData.role !== ""
                            text: parent.modelData.role
                            textFormat: Text.PlainText
                            color: ShellPalette.tertiaryText
                            font: ShellFont.font(10)
                        }
                    }
                }
            }

            Text {
                id: noColors
                objectName: "noColors"
                visible: !swatches.visible
                text: "No colors extracted"
                color: ShellPalette.tertiaryText
                font: ShellFont.font(13)
            }
        }
    }
}
