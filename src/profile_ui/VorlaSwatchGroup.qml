import QtQuick
import Vorla.UiKit
import Vorla.ProfileUi

// A named group of swatches in five equal columns, filled left to right.
Column {
    id: group

    property string title
    // Swatches {hex, color, tooltip} (VorlaDesignLanguageModel).
    property var swatches: []
    property string copiedHex

    signal copyRequested(string hex)

    readonly property real columnWidth: Math.max(10, (width - 4 * grid.columnSpacing) / 5)

    spacing: 8

    Text {
        textFormat: Text.PlainText
        text: group.title
        color: ShellPalette.mutedText
        font: ShellFont.font(11.5, Font.Medium)
    }

    Grid {
        id: grid
        columns: 5
        columnSpacing: 8
        rowSpacing: 8

        Repeater {
            model: group.swatches

            VorlaSwatch {
                required property var modelData

                objectName: "swatch-" + modelData.hex
                width: group.columnWidth
                hex: modelData.hex
                swatchColor: modelData.color
                tooltip: modelData.tooltip
                copied: group.copiedHex === modelData.hex
                onCopyRequested: group.copyRequested(modelData.hex)
            }
        }
    }
}
