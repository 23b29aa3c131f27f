import QtQuick
import Vorla.Settings
import Vorla.UiKit

// The skill files page: whether each AI tool's skill file is in the home folder, then what
// the skill export writes and for which tools. `cloudSync` is the application's sync service
// (preferenceSyncError); its guardrail pushes go through `settings.skillFiles`.
Column {
    id: root

    property SettingsViewModel settings
    property QtObject cloudSync
    readonly property string syncError: cloudSync && cloudSync.preferenceSyncError ? cloudSync.preferenceSyncError : ""

    spacing: 28

    Component.onCompleted: root.settings.skillFiles.isShown = true
    Component.onDestruction: if (root.settings) root.settings.skillFiles.isShown = false

    Column {
        width: root.width
        spacing: 12

        SettingsSectionTitle {
            width: parent.width
            text: qsTr("Local skill files")
        }
        Column {
            width: parent.width
            spacing: 8

            Repeater {
                model: root.settings.skillFiles.tools
                delegate: Rectangle {
                    required property var modelData
                    objectName: "skillTool-" + modelData.name
                    readonly property bool present: modelData.present
                    width: parent.width
                    height: 64
                    radius: 10
                    color: ShellPalette.raisedSurface

                    Rectangle {
                        id: tile
                        x: 16
                        anchors.verticalCenter: parent.verticalCenter
                        width: 40
                        height: 40
                        radius: 10
                        color: modelData.tileColor
                        ShellGlyph {
                            anchors.centerIn: parent
                            name: modelData.symbol
                            size: 16
                            color: ShellPalette.white
                            weight: Font.DemiBold
                        }
                    }
                    Column {
                        anchors.left: tile.right
                        anchors.leftMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Text {
                            textFormat: Text.PlainText
                            text: modelData.name
                            color: ShellPalette.white
                            font: ShellFont.font(13, Font.DemiBold)
                        }
                        Text {
                            textFormat: Text.PlainText
                            text: modelData.maker
                            color: ShellPalette.tertiaryText
                            font: ShellFont.font(11)
                        }
                    }
                    Row {
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 5
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 7
                            height: 7
                            radius: 3.5
                            color: status.color
                        }
                        Text {
                            id: status
                            objectName: "skillStatus-" + modelData.name
                            textFormat: Text.PlainText
                            text: modelData.present ? qsTr("File present") : qsTr("Not exported")
                            color: modelData.present ? "#30d158" : ShellPalette.tertiaryText
                            font: ShellFont.font(12, Font.Medium)
                        }
                    }
                }
            }
        }
    }

    Column {
        width: root.width
        spacing: 12

        SettingsSectionTitle {
            width: parent.width
            text: qsTr("Skill Export")
        }
        GroupedSectionStyle {
            width: parent.width

            Column {
                width: parent.width

                Item {
                    width: parent.width
                    height: intro.implicitHeight + 25
                    Text {
                        id: intro
                        y: 12
                        width: parent.width
                        text: qsTr("Vorla writes your design profile as a skill file so AI coding assistants know your aesthetic preferences.")
                        color: ShellPalette.secondaryText
                        font: ShellFont.font(12)
                        wrapMode: Text.Wrap
                    }
                    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: ShellPalette.rowSeparator }
                }
                SettingsRow {
                    title: qsTr("Enable skill export")
                    description: qsTr("Write vorla profile to AI assistant skill paths.")
                    ShellSwitch {
                        objectName: "enableSkillExport"
                        text: qsTr("Enable skill export")
                        checked: root.settings.switches.enableSkillExport
                        onToggled: root.settings.switches.enableSkillExport = checked
                    }
                }
                Item {
                    width: parent.width
                    height: destinations.implicitHeight + 25
                    Column {
                        id: destinations
                        y: 12
                        width: parent.width
                        spacing: 8
                        Text {
                            text: qsTr("Export destinations")
                            color: ShellPalette.white
                            font: ShellFont.font(13, Font.Medium)
                        }
                        Row {
                            spacing: 16
                            SettingsCheckBox {
                                objectName: "exportToCodex"
                                text: qsTr("Codex")
                                checked: root.settings.switches.exportToCodex
                                onToggled: root.settings.switches.exportToCodex = checked
                            }
                            SettingsCheckBox {
                                objectName: "exportToClaude"
                                text: qsTr("Claude")
                                checked: root.settings.switches.exportToClaude
                                onToggled: root.settings.switches.exportToClaude = checked
                            }
                            SettingsCheckBox {
                                objectName: "exportToCursor"
                                text: qsTr("Cursor")
                                checked: root.settings.switches.exportToCursor
                                onToggled: root.settings.switches.exportToCursor = checked
                            }
                        }
                    }
                    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: ShellPalette.rowSeparator }
                }
                SettingsRow {
                    title: qsTr("Include swipe insights")
                    description: qsTr("Use your swipe rating data to improve profile accuracy.")
                    ShellSwitch {
                        objectName: "includeSwipeInsights"
                        text: qsTr("Include swipe insights")
                        checked: root.settings.switches.includeSwipeInsights
                        onToggled: root.settings.switches.includeSwipeInsights = checked
                    }
                }
                SettingsRow {
                    title: qsTr("Include anti-preferences")
                    description: qsTr("Tell AI tools what design patterns you dislike.")
                    ShellSwitch {
                        objectName: "includeAntiPreferences"
                        text: qsTr("Include anti-preferences")
                        checked: root.settings.switches.includeAntiPreferences
                        onToggled: root.settings.switches.includeAntiPreferences = checked
                    }
                }
                SettingsRow {
                    title: qsTr("Include sample images")
                    description: qsTr("Export screenshot PNGs alongside the skill file.")
                    ShellSwitch {
                        objectName: "includeSampleImages"
                        text: qsTr("Include sample images")
                        checked: root.settings.switches.includeSampleImages
                        onToggled: root.settings.switches.includeSampleImages = checked
                    }
                }
                SettingsRow {
                    title: qsTr("Anti-Slop Guardrails")
                    description: qsTr("Include guardrails that nudge AI away from generic default patterns.")
                    ShellSwitch {
                        objectName: "antiSlopEnabled"
                        text: qsTr("Anti-slop guardrails")
                        checked: root.settings.switches.antiSlopEnabled
                        onToggled: root.settings.switches.antiSlopEnabled = checked
                    }
                }
                Item {
                    objectName: "preferenceSyncError"
                    visible: root.syncError !== ""
                    width: parent.width
                    height: visible ? syncErrorColumn.implicitHeight + 25 : 0
                    Column {
                        id: syncErrorColumn
                        y: 12
                        width: parent.width
                        spacing: 8
                        Text {
                            objectName: "preferenceSyncErrorText"
                            width: parent.width
                            textFormat: Text.PlainText
                            text: root.syncError
                            color: ShellPalette.warning
                            font: ShellFont.font(11)
                            wrapMode: Text.Wrap
                        }
                        SettingsLinkButton {
                            objectName: "retryPreference"
                            text: qsTr("Retry cloud preference")
                            onClicked: root.settings.skillFiles.retryPreferencePush()
                        }
                    }
                    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: ShellPalette.rowSeparator }
                }
                Text {
                    width: parent.width
                    topPadding: 12
                    bottomPadding: 12
                    text: qsTr("Local export preferences apply when you next save a sample or update your profile. Swipe insights affect your next profile generation. Guardrails also sync to MCP. Turning export off stops future writes; it does not remove files already exported to your tools.")
                    color: ShellPalette.tertiaryText
                    font: ShellFont.font(11)
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
