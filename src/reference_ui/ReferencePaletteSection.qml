import QtQuick
import QtQuick.Templates as T
import Vorla.ReferenceUi
import Vorla.UiKit

// The colour palette section: its header previews the first five colours; open, every colour
// is a swatch that copies its hex and reads "Copied" for a moment.
Column {
    id: root

    property ReferenceContextModel model
    property CopyHexController copier
    readonly property var colours: model ? model.palette : []

    ReferenceSectionHeader {
        objectName: "paletteHeader"
        width: root.width
        symbol: "paintpalette"
        title: "Color palette"
        open: root.model !== null && root.model.openSection === ReferenceContextModel.Section.Palette
        onClicked: root.model.toggleSection(ReferenceContextModel.Section.Palette)
        trailing: Row {
            objectName: "palettePreview"
            spacing: -5
            Repeater {
                model: root.colours.slice(0, 5)
                delegate: Rectangle {
                    required property var modelData
                    width: 16
                    height: 16
                    radius: 8
                    color: modelData.color
                    border.width: 2
                    border.color: "#181818"
                }
            }
        }
    }

    ReferenceFoldingPart {
        objectName: "palettePart"
        width: root.width
        shown: root.model !== null && root.model.openSection === ReferenceContextModel.Section.Palette
        topPadding: 10
        bottomPadding: 10

        Grid {
            id: swatches
            readonly property real cell: (root.width - (columns - 1) * 10) / columns
            width: root.width
            columns: Math.max(1, Math.floor((root.width + 10) / 62))
            columnSpacing: 10
            rowSpacing: 14

            Repeater {
                model: root.colours
                delegate: T.AbstractButton {
                    id: swatch
                    required property var modelData
                    readonly property bool copied: root.copier !== null && root.copier.copiedHex === modelData.hex
                    objectName: "swatch_" + modelData.label
                    width: swatches.cell
                    implicitHeight: swatchColumn.implicitHeight
                    padding: 0
                    hoverEnabled: true
                    Accessible.role: Accessible.Button
                    Accessible.name: "Copy " + modelData.label
                    onClicked: root.copier.copy(modelData.hex)
                    contentItem: Item {}

                    ShellTooltip { text: "Copy " + swatch.modelData.label; isHovered: swatch.hovered }
                    Column {
                        id: swatchColumn
                        width: swatch.width
                        spacing: 5
                        Rectangle {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 34
                            height: 34
                            radius: 17
                            color: swatch.modelData.color
                            border.width: 1
                            border.color: Qt.rgba(1, 1, 1, 0.12)
                        }
                        Text {
                            objectName: "swatchLabel"
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            textFormat: Text.PlainText
                            text: swatch.copied ? "Copied" : swatch.modelData.label
                            elide: Text.ElideRight
                            font: ShellFont.monospaced(10)
                            color: swatch.copied ? "#f8f8f8" : "#888888"
                        }
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            visible: swatch.modelData.role !== ""
                            textFormat: Text.PlainText
                            text: swatch.modelData.role
                            elide: Text.ElideRight
                            font: ShellFont.font(10)
                            color: "#888888"
                            opacity: 0.8
                        }
                    }
                }
            }
        }
    }
}
