import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Vorla.AiTools
import Vorla.UiKit
import Vorla.ProfileUi

// The card "Your agents": which AI tools read the profile through the MCP server and when each
// last did. While none is connected, four tool tiles and "Connect a tool"; once one is,
// "Copy prompt" and "Manage tools". The tiles, "Connect a tool" and "Manage tools" emit
// toolsRequested (the page asks for the AI tools page); "Copy prompt" emits copyRequested.
// Each time the card comes on screen it asks the shared status for an unforced refresh.
Item {
    id: card

    property MCPStatusService mcp

    signal copyRequested()
    signal toolsRequested()

    readonly property alias model: cardModel

    implicitHeight: column.implicitHeight + 36

    VorlaAgentsCardModel {
        id: cardModel
        mcp: card.mcp
        active: card.visible
    }

    VorlaSurface {
        anchors.fill: parent
    }

    Column {
        id: column
        x: 18
        y: 18
        width: card.width - 36
        spacing: 0

        Text {
            text: qsTr("Your agents")
            color: ShellPalette.titleText
            font: ShellFont.font(14, Font.DemiBold)
        }
        Item { width: 1; height: 3 }
        Text {
            width: parent.width
            text: qsTr("Connected agents read this profile whenever they design for you.")
            color: ShellPalette.mutedText
            font: ShellFont.font(12.5)
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 14 }

        // Not connected: the tool tiles.
        GridLayout {
            objectName: "toolTiles"
            width: parent.width
            visible: !cardModel.connected
            columns: 2
            columnSpacing: 6
            rowSpacing: 6

            Repeater {
                model: cardModel.toolTiles

                T.AbstractButton {
                    id: tile
                    required property var modelData

                    objectName: "toolTile-" + modelData.name
                    Layout.fillWidth: true
                    Layout.minimumWidth: 10
                    Layout.preferredWidth: 1
                    implicitHeight: Math.max(34, tileName.implicitHeight + 8)
                    hoverEnabled: true
                    padding: 0
                    Accessible.name: modelData.name
                    background: VorlaRowButtonStyle { control: tile }
                    onClicked: card.toolsRequested()

                    contentItem: Row {
                        leftPadding: 8
                        rightPadding: 8
                        spacing: 8

                        ShellGlyph {
                            objectName: "toolMark"
                            anchors.verticalCenter: parent.verticalCenter
                            width: 15
                            height: 15
                            name: tile.modelData.mark
                            color: ShellPalette.bodyText
                        }
                        Text {
                            id: tileName
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.max(0, tile.width - 16 - 15 - 8)
                            textFormat: Text.PlainText
                            text: tile.modelData.name
                            elide: Text.ElideRight
                            color: ShellPalette.bodyText
                            font: ShellFont.font(12.5, Font.Medium)
                        }
                    }
                }
            }
        }

        // Connected: one row per connection.
        Column {
            objectName: "connectionRows"
            width: parent.width
            visible: cardModel.connected
            spacing: 2

            Repeater {
                model: cardModel.connectionRows

                RowLayout {
                    id: row
                    required property var modelData

                    objectName: "connectionRow"
                    width: parent.width
                    height: Math.max(42, implicitHeight)
                    spacing: 10

                    Rectangle {
                        Layout.preferredWidth: 30
                        Layout.preferredHeight: 30
                        radius: 9
                        color: ShellPalette.white6

                        ShellGlyph {
                            objectName: "rowMark"
                            anchors.centerIn: parent
                            width: 15
                            height: 15
                            name: row.modelData.mark
                            color: ShellPalette.bodyText
                        }
                    }

                    Column {
                        Layout.fillWidth: true
                        spacing: 1
                        Text {
                            objectName: "rowName"
                            width: parent.width
                            text: row.modelData.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: ShellPalette.titleText
                            font: ShellFont.font(13)
                        }
                        Text {
                            objectName: "rowStatus"
                            width: parent.width
                            text: row.modelData.status
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: ShellPalette.mutedText
                            font: ShellFont.font(11.5)
                        }
                    }

                    ShellGlyph {
                        id: check
                        name: "checkmark"
                        size: 11
                        weight: Font.DemiBold
                        color: ProfileColors.profileGreen

                        HoverHandler { id: checkHover }
                        ShellTooltip {
                            text: qsTr("Connected")
                            isHovered: checkHover.hovered
                        }
                    }
                }
            }
        }

        Item { width: 1; height: 14 }

        ShellButton {
            objectName: "connectButton"
            width: parent.width
            visible: !cardModel.connected
            kind: ShellButtonStyle.Primary
            text: qsTr("Connect a tool")
            onClicked: card.toolsRequested()
        }

        ShellButton {
            objectName: "copyPromptButton"
            width: parent.width
            visible: cardModel.connected
            kind: ShellButtonStyle.Primary
            systemImage: "doc.on.doc"
            text: qsTr("Copy prompt")
            onClicked: card.copyRequested()
        }
        Item { width: 1; height: 4; visible: cardModel.connected }
        ShellGhostButton {
            objectName: "manageToolsButton"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: cardModel.connected
            text: qsTr("Manage tools")
            onClicked: card.toolsRequested()
        }
    }
}
