import QtQuick
import Vorla.UiKit
import Vorla.LibraryUi

// The extracted style in plain words, one bulleted phrase a line.
Column {
    id: section

    required property SampleDetailEditor editor

    spacing: 12

    DetailSectionTitle {
        text: "Style"
    }

    GroupedSectionStyle {
        width: parent.width
        implicitHeight: block.implicitHeight + 28 + 4

        Column {
            id: block
            objectName: "stylePhrases"
            y: 14
            width: parent.width
            spacing: 4

            Repeater {
                model: section.editor.styleDescriptions

                Row {
                    required property string modelData
                    width: block.width
                    spacing: 8

                    Rectangle {
                        y: 6
                        width: 4
                        height: 4
                        radius: 2
                        color: ShellPalette.secondaryText
                    }
                    Text {
                        width: parent.width - 12
                        text: parent.modelData
                        textFormat: Text.PlainText
                        color: ShellPalette.secondaryText
                        font: ShellFont.font(13)
                        wrapMode: Text.Wrap
                    }
                }
            }

            Text {
                objectName: "noStyleDetails"
                visible: section.editor.styleDescriptions.length === 0
                text: "No style details extracted"
                color: ShellPalette.tertiaryText
                font: ShellFont.font(13)
            }
        }
    }
}
