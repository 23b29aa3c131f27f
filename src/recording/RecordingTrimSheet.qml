import QtQuick
import QtQuick.Layouts
import Vorla.UiKit
import Vorla.Recording

// The sheet that opens on a finished recording: trim it, then save it to Videos or go on to
// name and upload it. Everything it shows and does is its TrimSheetModel's; the sheet lays out
// the step and forwards the user's input. Closing it in any way lets the model clean up.
ShellDialog {
    id: sheet

    required property TrimSheetModel model

    title: model.title
    subtitle: model.subtitle
    width: 780

    readonly property int step: model.step

    onOpened: model.appear()
    onDismissed: model.handleDisappear()

    Connections {
        target: sheet.model
        function onDismissRequested() { sheet.close() }
    }

    Loader {
        objectName: "stepContent"
        width: parent.width
        sourceComponent: sheet.step === TrimSheetModel.Step.Trim ? trimStep
                         : sheet.step === TrimSheetModel.Step.Done ? doneStep
                         : sheet.step === TrimSheetModel.Step.Saved ? savedStep
                         : sheet.step === TrimSheetModel.Step.Details ? detailsStep
                         : uploadingStep
    }

    Component {
        id: trimStep
        TrimStepView { model: sheet.model }
    }
    Component {
        id: doneStep
        DoneStepView { model: sheet.model }
    }
    Component {
        id: savedStep
        SavedStepView { model: sheet.model }
    }
    Component {
        id: detailsStep
        DetailsStepView { model: sheet.model }
    }
    Component {
        id: uploadingStep
        UploadingStepView { model: sheet.model }
    }

    leading: [
        ShellDangerButton {
            objectName: "discardButton"
            visible: sheet.step === TrimSheetModel.Step.Trim
            text: "Discard"
            onClicked: sheet.model.discard()
        },
        ShellGhostButton {
            objectName: "saveButton"
            visible: sheet.step === TrimSheetModel.Step.Trim
            enabled: sheet.model.actions.canSave
            text: "Save to Videos"
            onClicked: sheet.model.saveToVideos()
        },
        ShellGhostButton {
            objectName: "backButton"
            visible: sheet.step === TrimSheetModel.Step.Details
            text: "Back"
            onClicked: sheet.model.goBack()
        }
    ]

    errorMessage: sheet.model.actions.error

    trailing: [
        ShellButton {
            id: nextButton
            objectName: "nextButton"
            visible: sheet.step === TrimSheetModel.Step.Trim
            enabled: sheet.model.actions.canGoNext
            kind: ShellButtonStyle.Primary
            text: "Next"
            onClicked: sheet.model.continueToDetails()
            ShellTooltip { text: "Next  Ctrl+↩"; isHovered: nextButton.hovered }
        },
        ShellButton {
            id: uploadButton
            objectName: "uploadButton"
            visible: sheet.step === TrimSheetModel.Step.Details
            enabled: sheet.model.actions.canUpload
            kind: ShellButtonStyle.Primary
            text: sheet.model.actions.isWorking ? "Preparing…" : "Upload"
            onClicked: sheet.model.upload()
            ShellTooltip { text: "Upload  Ctrl+↩"; isHovered: uploadButton.hovered }
        },
        ShellButton {
            id: hideButton
            objectName: "hideButton"
            visible: sheet.step === TrimSheetModel.Step.Uploading
            text: "Hide"
            onClicked: sheet.model.close()
            ShellTooltip { text: "It keeps going and shows up in your library when it’s ready"; isHovered: hideButton.hovered }
        },
        ShellButton {
            objectName: "showInFileManagerButton"
            visible: sheet.step === TrimSheetModel.Step.Saved
            text: "Show in File Manager"
            onClicked: sheet.model.showInFileManager()
        },
        ShellButton {
            objectName: "doneButton"
            visible: sheet.step === TrimSheetModel.Step.Done || sheet.step === TrimSheetModel.Step.Saved
            kind: sheet.step === TrimSheetModel.Step.Saved ? ShellButtonStyle.Primary : ShellButtonStyle.Secondary
            text: "Done"
            onClicked: sheet.model.close()
        },
        ShellButton {
            objectName: "openButton"
            visible: sheet.step === TrimSheetModel.Step.Done
            kind: ShellButtonStyle.Primary
            text: "Open"
            onClicked: sheet.model.openResult()
        }
    ]

    // Ctrl+Return goes on from the trim step and uploads from the details step; Return takes
    // the default action of the last steps.
    Shortcut {
        sequences: ["Ctrl+Return", "Ctrl+Enter"]
        enabled: sheet.opened && (sheet.step === TrimSheetModel.Step.Trim || sheet.step === TrimSheetModel.Step.Details)
        onActivated: sheet.step === TrimSheetModel.Step.Trim ? sheet.model.continueToDetails() : sheet.model.upload()
    }
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: sheet.opened && (sheet.step === TrimSheetModel.Step.Done || sheet.step === TrimSheetModel.Step.Saved)
        onActivated: sheet.step === TrimSheetModel.Step.Done ? sheet.model.openResult() : sheet.model.close()
    }
}
