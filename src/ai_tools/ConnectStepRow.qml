import QtQuick
import QtQuick.Layouts
import Vorla.UiKit
import Vorla.AiTools

// One numbered setup step: the number in a circle, the instruction and its snippets.
RowLayout {
    id: root

    required property var step // {number, instruction, snippets: [{text, monospaced}]}
    required property OnboardingConnectStepModel connectModel

    spacing: 12

    Rectangle {
        Layout.alignment: Qt.AlignTop
        Layout.preferredWidth: 20
        Layout.preferredHeight: 20
        radius: 10
        color: ShellPalette.tileFill

        Text {
            anchors.centerIn: parent
            textFormat: Text.PlainText
            text: root.step.number
            font: ShellFont.font(11, Font.DemiBold)
            color: ShellPalette.bodyText
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 8

        Text {
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: root.step.instruction
            font: ShellFont.font(13)
            color: ShellPalette.bodyText
            wrapMode: Text.WordWrap
        }

        Repeater {
            model: root.step.snippets

            ConnectSnippetBox {
                required property var modelData
                Layout.fillWidth: true
                text: modelData.text
                monospaced: modelData.monospaced
                isCopied: root.connectModel.copied === modelData.text
                onCopyRequested: root.connectModel.copy(modelData.text, root.connectModel.selectedID)
            }
        }
    }
}
