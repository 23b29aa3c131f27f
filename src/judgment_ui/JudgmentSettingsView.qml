import QtQuick
import QtQuick.Controls
import Vorla.UiKit
import Vorla.Judgment
import Vorla.JudgmentUi

// The data-choices sheet: four switches on a copy of the store's settings, saved through the
// store's service. A failed save keeps the edits and says so; "Cancel" drops them.
ShellDialog {
    id: sheet

    required property JudgmentStore store

    title: "Your judgments, your choice"
    width: 500
    closePolicy: editor.saving ? Popup.NoAutoClose : Popup.CloseOnEscape

    JudgmentSettingsEditor {
        id: editor
        store: sheet.store
        onSaved: sheet.close()
    }

    component Choice: Item {
        id: choice
        property string title
        property string explanation
        property bool checked
        signal toggled(bool on)
        width: parent.width
        height: Math.max(labels.height, toggle.height)
        Column {
            id: labels
            width: parent.width - toggle.width - 12
            spacing: 5
            Text {
                width: parent.width
                textFormat: Text.PlainText
                text: choice.title
                wrapMode: Text.Wrap
                color: ShellPalette.titleText
                font: ShellFont.font(12.5, Font.Medium)
            }
            Text {
                width: parent.width
                textFormat: Text.PlainText
                text: choice.explanation
                wrapMode: Text.Wrap
                color: ShellPalette.secondaryText
                font: ShellFont.font(11)
            }
        }
        ShellSwitch {
            id: toggle
            objectName: choice.objectName + "Switch"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: choice.title
            checked: choice.checked
            enabled: !editor.saving
            onToggled: choice.toggled(checked)
        }
    }

    Column {
        objectName: "judgmentSettingsBody"
        width: parent.width
        spacing: 22

        Text {
            width: parent.width
            text: "These settings are shared with Vorla on iPhone. Your responses are sent to Vorla for AI summarization."
            wrapMode: Text.Wrap
            color: ShellPalette.secondaryText
            font: ShellFont.font(12)
        }
        Choice {
            objectName: "judgmentKeepHistory"
            title: "Keep in my history"
            explanation: "Keep completed judgments in your private archive."
            checked: editor.saveArchive
            onToggled: on => editor.saveArchive = on
        }
        Choice {
            objectName: "judgmentImproveVorla"
            title: "Improve Vorla"
            explanation: "Allow anonymized critiques to support design judgment research."
            checked: editor.allowTraining
            onToggled: on => editor.allowTraining = on
        }
        Rectangle { width: parent.width; height: 1; color: ShellPalette.ruleLine }
        Choice {
            objectName: "judgmentShareSummaries"
            title: "Share summaries with my AI tools"
            explanation: "Let connected tools use your judgment profile and summaries."
            checked: editor.mcpSummaries
            onToggled: on => editor.mcpSummaries = on
        }
        Choice {
            objectName: "judgmentShareResponses"
            title: "Share full responses"
            explanation: "Also allow connected AI tools to read your written responses."
            checked: editor.mcpTranscripts
            onToggled: on => editor.mcpTranscripts = on
        }
        Text {
            width: parent.width
            text: "Each new judgment records your data choices. Changes won’t rewrite a judgment already in progress."
            wrapMode: Text.Wrap
            color: ShellPalette.secondaryText
            font: ShellFont.font(11)
        }
        Text {
            objectName: "judgmentSettingsError"
            width: parent.width
            visible: editor.error.length > 0
            textFormat: Text.PlainText
            text: editor.error
            wrapMode: Text.Wrap
            color: ShellPalette.warning
            font: ShellFont.font(12)
        }
    }

    leading: ShellButton {
        objectName: "judgmentSettingsCancel"
        text: "Cancel"
        onClicked: sheet.close()
    }
    trailing: [
        ShellSpinner { visible: editor.saving },
        ShellButton {
            objectName: "judgmentSettingsSave"
            text: "Save settings"
            kind: ShellButtonStyle.Primary
            enabled: !editor.saving
            onClicked: editor.save()
        }
    ]
}
