import QtQuick
import QtQuick.Layouts
import Vorla.UiKit
import Vorla.ProfileUi

// What the user's references share visually: the palette (a swatch click copies its hex), the
// type families and weight, the layout density and structure. Hidden, header included, below
// three analysed references or when no block has anything to show.
Column {
    id: section

    // A VorlaInsights.
    property var insights

    readonly property alias model: languageModel

    visible: languageModel.shown
    spacing: 0

    VorlaDesignLanguageModel {
        id: languageModel
        insights: section.insights
    }

    VorlaSectionHeader {
        width: section.width
        title: qsTr("Design language")
        description: languageModel.description
    }

    Column {
        width: section.width
        spacing: 10

        // Palette
        Item {
            objectName: "paletteBlock"
            visible: languageModel.showsPalette
            width: parent.width
            height: palette.implicitHeight + 36

            VorlaSurface {
                anchors.fill: parent
            }

            Column {
                id: palette
                x: 18
                y: 18
                width: parent.width - 36
                spacing: 14

                RowLayout {
                    width: palette.width
                    spacing: 8

                    Text {
                        Layout.alignment: Qt.AlignBaseline
                        text: qsTr("Palette")
                        color: ShellPalette.titleText
                        font: ShellFont.font(14, Font.DemiBold)
                    }

                    Item { Layout.fillWidth: true }

                    Text {
                        objectName: "toneLine"
                        Layout.alignment: Qt.AlignBaseline
                        visible: text !== ""
                        text: languageModel.toneLine
                        textFormat: Text.PlainText
                        color: ShellPalette.mutedText
                        font: ShellFont.font(12.5)
                    }
                }

                RowLayout {
                    width: palette.width
                    spacing: 28

                    VorlaSwatchGroup {
                        objectName: "neutralsGroup"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                        visible: languageModel.neutrals.length > 0
                        title: qsTr("Neutrals")
                        swatches: languageModel.neutrals
                        copiedHex: languageModel.copiedHex
                        onCopyRequested: hex => languageModel.copyHex(hex)
                    }

                    VorlaSwatchGroup {
                        objectName: "accentsGroup"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                        visible: languageModel.accents.length > 0
                        title: qsTr("Accents")
                        swatches: languageModel.accents
                        copiedHex: languageModel.copiedHex
                        onCopyRequested: hex => languageModel.copyHex(hex)
                    }
                }
            }
        }

        // Type and layout side by side, as tall as the taller one.
        RowLayout {
            id: sideBySide
            visible: languageModel.showsType || languageModel.showsLayout
            width: parent.width
            spacing: 10

            Item {
                objectName: "typeBlock"
                visible: languageModel.showsType
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.fillHeight: true
                implicitHeight: typeColumn.implicitHeight + 36

                VorlaSurface {
                    anchors.fill: parent
                }

                Column {
                    id: typeColumn
                    x: 18
                    y: 18
                    width: parent.width - 36

                    Text {
                        text: qsTr("Type")
                        color: ShellPalette.titleText
                        font: ShellFont.font(14, Font.DemiBold)
                    }

                    Item { width: 1; height: 12; visible: families.visible }

                    Column {
                        id: families
                        visible: languageModel.families.length > 0
                        width: typeColumn.width
                        spacing: 9

                        Repeater {
                            model: languageModel.families

                            RowLayout {
                                required property var modelData

                                width: families.width
                                spacing: 0

                                Text {
                                    Layout.alignment: Qt.AlignBaseline
                                    Layout.fillWidth: true
                                    Layout.rightMargin: 8
                                    text: parent.modelData.label
                                    textFormat: Text.PlainText
                                    color: ShellPalette.titleText
                                    font: ShellFont.font(16, Font.Medium)
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                }

                                Text {
                                    Layout.alignment: Qt.AlignBaseline
                                    textFormat: Text.PlainText
                                    text: parent.modelData.percent
                                    color: ShellPalette.mutedText
                                    font: ShellFont.font(12.5)
                                }
                            }
                        }
                    }

                    Item { width: 1; height: 14; visible: weightLine.visible }

                    Rectangle {
                        visible: weightLine.visible
                        width: typeColumn.width
                        height: 1
                        color: ShellPalette.ruleLine
                    }

                    Item { width: 1; height: 11; visible: weightLine.visible }

                    Text {
                        id: weightLine
                        objectName: "weightLine"
                        visible: languageModel.weightWord !== ""
                        width: typeColumn.width
                        textFormat: Text.StyledText
                        text: VorlaTextRuns.styled([[qsTr("Mostly "), ShellPalette.mutedText],
                                                    [languageModel.weightWord, ShellPalette.bodyText],
                                                    [qsTr(" weight"), ShellPalette.mutedText]])
                        font: ShellFont.font(12.5)
                        wrapMode: Text.Wrap
                    }
                }
            }

            Item {
                objectName: "layoutBlock"
                visible: languageModel.showsLayout
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.fillHeight: true
                implicitHeight: layoutColumn.implicitHeight + 36

                VorlaSurface {
                    anchors.fill: parent
                }

                Column {
                    id: layoutColumn
                    x: 18
                    y: 18
                    width: parent.width - 36

                    Text {
                        text: qsTr("Layout & density")
                        textFormat: Text.PlainText
                        color: ShellPalette.titleText
                        font: ShellFont.font(14, Font.DemiBold)
                    }

                    Item { width: 1; height: 12; visible: languageModel.hasDensity }

                    VorlaDensityBar {
                        objectName: "densityBar"
                        visible: languageModel.hasDensity
                        width: layoutColumn.width
                        height: 7
                        color: ShellPalette.titleText
                        shares: languageModel.densityShares
                    }

                    Item { width: 1; height: 8; visible: languageModel.hasDensity }

                    Text {
                        objectName: "densityLegend"
                        visible: languageModel.hasDensity
                        width: layoutColumn.width
                        text: languageModel.densityLegend
                        textFormat: Text.PlainText
                        color: ShellPalette.mutedText
                        font: ShellFont.font(12.5)
                        wrapMode: Text.Wrap
                    }

                    Item { width: 1; height: 10; visible: structure.visible }

                    Column {
                        id: structure
                        visible: languageModel.structureRows.length > 0
                        width: layoutColumn.width

                        Repeater {
                            model: languageModel.structureRows

                            Column {
                                id: structureEntry

                                required property var modelData

                                width: structure.width

                                Rectangle {
                                    width: structure.width
                                    height: 1
                                    color: ShellPalette.ruleLine
                                }

                                Item {
                                    width: structure.width
                                    height: structureLine.implicitHeight + 18

                                    RowLayout {
                                        id: structureLine
                                        y: 9
                                        width: structure.width
                                        spacing: 0

                                        Text {
                                            objectName: "structureLabel"
                                            Layout.alignment: Qt.AlignBaseline
                                            Layout.rightMargin: 8
                                            textFormat: Text.PlainText
                                            text: structureEntry.modelData.label
                                            color: ShellPalette.mutedText
                                            font: ShellFont.font(12.5)
                                        }

                                        Item { Layout.fillWidth: true }

                                        Text {
                                            objectName: "structureValue"
                                            Layout.alignment: Qt.AlignBaseline
                                            Layout.maximumWidth: structure.width - 80
                                            text: structureEntry.modelData.value
                                            textFormat: Text.PlainText
                                            color: ShellPalette.bodyText
                                            font: ShellFont.font(13)
                                            elide: Text.ElideRight
                                            maximumLineCount: 1
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
