import QtQuick
import QtQuick.Controls
import Vorla.Core
import Vorla.UiKit
import Vorla.Judgment
import Vorla.JudgmentUi

// The sheet of one saved judgment: the design, verdict, insight and summary, every saved
// response with its markers, the summary retry, the AI prompt copy and the deletion (asked
// on `alerts` first).
ShellDialog {
    id: sheet

    required property JudgmentStore store
    property string recordID
    property AlertPresenter alerts

    title: controller.name
    subtitle: ShellDateFormat.longDate(controller.startedAt)
    width: Math.min(660, Math.max(540, parent ? parent.width - 80 : 660))

    JudgmentDetailController {
        id: controller
        store: sheet.store
        recordID: sheet.recordID
        onDismissed: sheet.close()
    }
    Component.onCompleted: controller.load()

    Column {
        objectName: "judgmentDetailBody"
        width: parent.width
        spacing: 22

        JudgmentThumbnail {
            width: parent.width
            height: 200
            visible: controller.screenshotPath.length > 0
            screenshotPath: controller.screenshotPath
        }
        JudgmentErrorBanner {
            objectName: "judgmentDetailError"
            width: parent.width
            visible: controller.error.length > 0
            message: controller.error
            onDismissed: controller.error = ""
        }
        Row {
            visible: controller.verdictLabel.length > 0
            spacing: 6
            ShellGlyph { name: controller.verdictSymbol; size: 13 }
            Text {
                textFormat: Text.PlainText
                text: controller.verdictLabel
                color: ShellPalette.titleText
                font: ShellFont.font(13, Font.DemiBold)
            }
        }
        TextEdit {
            width: parent.width
            visible: controller.insight.length > 0
            text: controller.insight
            readOnly: true
            selectByMouse: true
            wrapMode: Text.Wrap
            color: ShellPalette.titleText
            font: ShellFont.font(17)
        }
        Column {
            width: parent.width
            spacing: 10
            visible: !controller.isCompleted
            Text {
                width: parent.width
                text: "Your saved responses are here. The summary hasn’t finished yet."
                wrapMode: Text.Wrap
                color: ShellPalette.secondaryText
                font: ShellFont.font(13)
            }
            ShellButton {
                objectName: "judgmentRetrySummary"
                text: "Retry summary"
                enabled: !controller.working
                onClicked: controller.retrySummary()
            }
        }
        TextEdit {
            width: parent.width
            visible: controller.summary.length > 0
            text: controller.summary
            readOnly: true
            selectByMouse: true
            wrapMode: Text.Wrap
            color: ShellPalette.secondaryText
            font: ShellFont.font(13)
        }
        Rectangle { width: parent.width; height: 1; color: ShellPalette.ruleLine }
        Text {
            text: "Your responses"
            color: ShellPalette.titleText
            font: ShellFont.font(13, Font.DemiBold)
        }
        ShellSpinner { visible: controller.loading }
        Repeater {
            model: controller.turns
            Column {
                required property var modelData
                width: parent.width
                spacing: 8
                Text {
                    width: parent.width
                    textFormat: Text.PlainText
                    text: modelData.prompt
                    wrapMode: Text.Wrap
                    color: ShellPalette.titleText
                    font: ShellFont.font(12, Font.DemiBold)
                }
                TextEdit {
                    width: parent.width
                    text: modelData.text
                    readOnly: true
                    selectByMouse: true
                    wrapMode: Text.Wrap
                    color: ShellPalette.secondaryText
                    font: ShellFont.font(13)
                }
                JudgmentAnnotatedPreview {
                    width: parent.width
                    height: 180
                    visible: modelData.pins.length > 0
                    designID: controller.screenshotPath.length > 0 ? controller.recordID : ""
                    screenshotPath: controller.screenshotPath
                    pins: modelData.pins
                }
            }
        }
    }

    leading: ShellButton {
        objectName: "judgmentDeleteButton"
        text: "Delete judgment…"
        kind: ShellButtonStyle.Destructive
        enabled: !controller.working
        onClicked: controller.requestDelete(sheet.alerts)
    }
    trailing: [
        ShellButton {
            objectName: "judgmentCopyPrompt"
            visible: controller.canCopyPrompt
            text: controller.copyLabel
            systemImage: controller.copySymbol
            onClicked: controller.copyPrompt()
        },
        ShellButton {
            objectName: "judgmentDetailDone"
            text: "Done"
            onClicked: sheet.close()
        }
    ]
}
