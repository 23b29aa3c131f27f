import QtQuick
import Vorla.Settings
import Vorla.UiKit

// The AI tools page: one card that leads to the main window's AI tools page.
Column {
    id: root

    property SettingsViewModel settings

    spacing: 12

    SettingsSectionTitle {
        width: root.width
        text: qsTr("AI Tools")
    }
    Text {
        width: root.width
        text: qsTr("Connect your live Vorla library to an AI tool, try example prompts, and manage access.")
        color: ShellPalette.secondaryText
        font: ShellFont.font(12)
        wrapMode: Text.Wrap
    }
    ShellButton {
        objectName: "openAITools"
        text: qsTr("Open AI Tools")
        systemImage: "arrow.right"
        kind: ShellButtonStyle.Secondary
        onClicked: root.settings.openAITools()
    }
}
