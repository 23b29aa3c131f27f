import QtQuick
import QtQuick.Layouts
import Vorla.UiKit
import Vorla.AiTools

// The content of the AI tools page: header, connection card, the tools that work with
// Vorla, what they can use, example prompts and the footnote. At most 800 wide, centred.
Item {
    id: root

    required property AIToolsContentModel model

    readonly property color successColor: "#4ade80"
    readonly property color successFill: "#1f3a2b"
    readonly property color iconFill: "#2a2a2a"
    readonly property color capabilityGlyph: "#c8c8c8"

    implicitHeight: column.implicitHeight + 44 + 56

    ColumnLayout {
        id: column
        width: Math.min(root.width, 800) - 80
        x: (root.width - Math.min(root.width, 800)) / 2 + 40
        y: 44
        spacing: 32

        // Header.
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6

            Text {
                text: qsTr("AI tools")
                font: ShellFont.font(22, Font.DemiBold)
                color: ShellPalette.titleText
                Accessible.role: Accessible.Heading
            }
            Text {
                Layout.fillWidth: true
                text: qsTr("Connect Vorla to the tools you build with. They’ll design with your references, palette and judgment.")
                font: ShellFont.font(13)
                color: ShellPalette.mutedText
                wrapMode: Text.WordWrap
            }
        }

        // Connection card.
        Rectangle {
            objectName: "connectionCard"
            Layout.fillWidth: true
            implicitHeight: cardRow.implicitHeight + 32
            radius: 12
            color: ShellPalette.panelFill
            border.width: 1
            border.color: ShellPalette.rowSeparator

            RowLayout {
                id: cardRow
                anchors.fill: parent
                anchors.margins: 16
                spacing: 14

                Rectangle {
                    Layout.preferredWidth: 40
                    Layout.preferredHeight: 40
                    radius: 10
                    color: root.model.isConnected ? root.successFill : ShellPalette.tileFill

                    ShellGlyph {
                        anchors.centerIn: parent
                        name: root.model.isConnected ? "checkmark" : "vorla-connect-ai"
                        size: 15
                        weight: Font.DemiBold
                        color: root.model.isConnected ? root.successColor : ShellPalette.titleText
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 3

                    Text {
                        objectName: "cardTitle"
                        Layout.fillWidth: true
                        textFormat: Text.PlainText
                        text: root.model.cardTitle
                        font: ShellFont.font(13.5, Font.Medium)
                        color: ShellPalette.titleText
                        elide: Text.ElideRight
                    }
                    Text {
                        objectName: "cardSubtitle"
                        Layout.fillWidth: true
                        textFormat: Text.PlainText
                        text: root.model.cardSubtitle
                        font: ShellFont.font(12)
                        color: ShellPalette.mutedText
                        wrapMode: root.model.isConnected ? Text.NoWrap : Text.WordWrap
                        elide: root.model.isConnected ? Text.ElideRight : Text.ElideNone
                    }
                }

                Item {
                    Layout.minimumWidth: 12
                    Layout.preferredWidth: 12
                }

                ShellButton {
                    objectName: "manageButton"
                    visible: root.model.isConnected
                    kind: ShellButtonStyle.Secondary
                    text: qsTr("Manage")
                    onClicked: root.model.manageClicked()
                }
                ShellButton {
                    id: copyURLButton
                    objectName: "copyServerURLButton"
                    visible: !root.model.isConnected
                    kind: ShellButtonStyle.Secondary
                    text: root.model.copiedText === root.model.mcpHostURL ? qsTr("Copied") : qsTr("Copy server URL")
                    onClicked: root.model.copy(root.model.mcpHostURL)

                    ShellTooltip {
                        text: root.model.mcpHostURL
                        isHovered: copyURLButton.hovered
                    }
                }
                ShellButton {
                    objectName: "connectButton"
                    visible: !root.model.isConnected
                    kind: ShellButtonStyle.Primary
                    text: qsTr("Connect")
                    onClicked: root.model.connectClicked()
                }
            }
        }

        // Under the card, when the page its buttons open found no browser.
        ShellUnopenedLink {
            objectName: "cardUnopenedLink"
            Layout.fillWidth: true
            Layout.topMargin: -18
            link: root.model.unopenedLinkRow < 0 ? root.model.unopenedLink : ""
        }

        // Works with.
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 12

            Text {
                text: "Works with"
                font: ShellFont.font(13, Font.Medium)
                color: ShellPalette.bodyText
                Accessible.role: Accessible.Heading
            }

            GridLayout {
                Layout.fillWidth: true
                columns: 2
                columnSpacing: 28
                rowSpacing: 4

                Repeater {
                    model: root.model.tools

                    RowLayout {
                        id: toolRow
                        required property var modelData
                        required property int index

                        Layout.fillWidth: true
                        Layout.minimumWidth: 10
                        Layout.preferredWidth: 10
                        Layout.topMargin: 10
                        Layout.bottomMargin: 10
                        spacing: 12

                        Rectangle {
                            Layout.preferredWidth: 34
                            Layout.preferredHeight: 34
                            radius: 9
                            color: root.iconFill

                            ShellGlyph {
                                anchors.centerIn: parent
                                name: toolRow.modelData.icon
                                size: 14
                                color: ShellPalette.titleText
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2

                            Text {
                                Layout.fillWidth: true
                                textFormat: Text.PlainText
                                text: toolRow.modelData.name
                                font: ShellFont.font(13, Font.Medium)
                                color: ShellPalette.bodyText
                                elide: Text.ElideRight
                            }
                            Text {
                                Layout.fillWidth: true
                                textFormat: Text.PlainText
                                text: toolRow.modelData.detail
                                font: ShellFont.font(12)
                                color: ShellPalette.mutedText
                                elide: Text.ElideRight
                            }
                        }
                        Row {
                            visible: toolRow.modelData.connected
                            spacing: 4
                            Accessible.role: Accessible.StaticText
                            Accessible.name: qsTr("Connected")

                            ShellGlyph {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "checkmark"
                                size: 12
                                weight: Font.Medium
                                color: root.successColor
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: qsTr("Connected")
                                font: ShellFont.font(12, Font.Medium)
                                color: root.successColor
                            }
                        }
                        ShellIconButton {
                            objectName: "setUpButton-" + toolRow.index
                            visible: !toolRow.modelData.connected
                            systemImage: "plus"
                            help: "Set up " + toolRow.modelData.name
                            size: 13
                            tooltipPlacement: ShellTooltipPlacement.Below
                            onClicked: root.model.setUpClicked(toolRow.index)
                        }
                    }
                }
            }
            // Under the tools, when the page a "+" opens found no browser.
            ShellUnopenedLink {
                objectName: "toolsUnopenedLink"
                Layout.fillWidth: true
                link: root.model.unopenedLinkRow >= 0 ? root.model.unopenedLink : ""
            }
        }

        // What your tools can use.
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 12

            Text {
                text: "What your tools can use"
                font: ShellFont.font(13, Font.Medium)
                color: ShellPalette.bodyText
                Accessible.role: Accessible.Heading
            }

            GroupedSectionStyle {
                Layout.fillWidth: true

                Column {
                    width: parent.width

                    Repeater {
                        model: root.model.capabilities

                        Column {
                            id: capability
                            required property var modelData
                            required property int index
                            width: parent.width

                            RowLayout {
                                width: parent.width
                                spacing: 12

                                Item {
                                    Layout.preferredWidth: 18
                                    Layout.preferredHeight: 18
                                    Layout.alignment: Qt.AlignTop
                                    Layout.topMargin: 13

                                    ShellGlyph {
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        name: capability.modelData.icon
                                        size: 13
                                        color: root.capabilityGlyph
                                    }
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    Layout.topMargin: 12
                                    Layout.bottomMargin: 12
                                    spacing: 2

                                    Text {
                                        Layout.fillWidth: true
                                        textFormat: Text.PlainText
                                        text: capability.modelData.title
                                        font: ShellFont.font(13, Font.Medium)
                                        color: ShellPalette.bodyText
                                    }
                                    Text {
                                        Layout.fillWidth: true
                                        textFormat: Text.PlainText
                                        text: capability.modelData.detail
                                        font: ShellFont.font(12)
                                        color: ShellPalette.mutedText
                                        wrapMode: Text.WordWrap
                                    }
                                }
                            }
                            Rectangle {
                                visible: capability.index < 4
                                width: parent.width
                                height: 1
                                color: ShellPalette.rowSeparator
                            }
                        }
                    }
                }
            }
        }

        // Try a prompt.
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 12

            Text {
                text: "Try a prompt"
                font: ShellFont.font(13, Font.Medium)
                color: ShellPalette.bodyText
                Accessible.role: Accessible.Heading
            }

            GroupedSectionStyle {
                Layout.fillWidth: true

                Column {
                    width: parent.width

                    Repeater {
                        id: examples
                        model: root.model.examples

                        Column {
                            id: example
                            required property var modelData
                            required property int index
                            width: parent.width

                            RowLayout {
                                width: parent.width
                                spacing: 16

                                ColumnLayout {
                                    Layout.fillWidth: true
                                    Layout.alignment: Qt.AlignTop
                                    Layout.topMargin: 12
                                    Layout.bottomMargin: 12
                                    spacing: 3

                                    Text {
                                        Layout.fillWidth: true
                                        textFormat: Text.PlainText
                                        text: example.modelData.title
                                        font: ShellFont.font(13, Font.Medium)
                                        color: ShellPalette.bodyText
                                    }
                                    Text {
                                        id: promptText
                                        Layout.fillWidth: true
                                        textFormat: Text.PlainText
                                        text: example.modelData.prompt
                                        font: ShellFont.font(12)
                                        color: ShellPalette.mutedText
                                        wrapMode: Text.WordWrap
                                        maximumLineCount: 2
                                        elide: Text.ElideRight

                                        HoverHandler { id: promptHover }
                                        ShellTooltip {
                                            text: example.modelData.prompt
                                            isHovered: promptHover.hovered
                                        }
                                    }
                                }
                                Item {
                                    Layout.minimumWidth: 8
                                    Layout.preferredWidth: 8
                                }
                                ShellButton {
                                    Layout.alignment: Qt.AlignTop
                                    Layout.topMargin: 12
                                    kind: ShellButtonStyle.Secondary
                                    text: root.model.copiedText === example.modelData.prompt ? qsTr("Copied") : qsTr("Copy")
                                    Accessible.name: qsTr("Copy") + " " + example.modelData.title
                                    onClicked: root.model.copyPrompt(example.modelData.title, example.modelData.prompt)
                                }
                            }
                            Rectangle {
                                visible: example.index < examples.count - 1
                                width: parent.width
                                height: 1
                                color: ShellPalette.rowSeparator
                            }
                        }
                    }
                }
            }
        }

        Text {
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: root.model.footnote
            font: ShellFont.font(12)
            color: ShellPalette.mutedText
            wrapMode: Text.WordWrap
        }
    }
}
