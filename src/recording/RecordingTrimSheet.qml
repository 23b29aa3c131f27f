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

    readonly property string step: model.stepName

    onOpened: model.appear()
    onDismissed: model.handleDisappear()

    Connections {
        target: sheet.model
        function onDismissRequested() { sheet.close() }
    }

    Loader {
        objectName: "stepContent"
        width: parent.width
        sourceComponent: sheet.step === "trim" ? trimStep
                         : sheet.step === "done" ? doneStep
                         : sheet.step === "saved" ? savedStep
                         : sheet.step === "details" ? detailsStep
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
            visible: sheet.step === "trim"
            text: "Discard"
            onClicked: sheet.model.discard()
        },
        ShellGhostButton {
            objectName: "saveButton"
            visible: sheet.step === "trim"
            enabled: sheet.model.canSave
            text: "Save to Videos"
            onClicked: sheet.model.saveToVideos()
        },
        ShellGhostButton {
            objectName: "backButton"
            visible: sheet.step === "details"
            text: "Back"
            onClicked: sheet.model.goBack()
        }
    ]

    errorMessage: sheet.model.error

    trailing: [
        ShellButton {
            id: nextButton
            objectName: "nextButton"
            visible: sheet.step === "trim"
            enabled: sheet.model.canGoNext
            kind: ShellButtonStyle.Primary
            text: "Next"
            onClicked: sheet.model.continueToDetails()
            ShellTooltip { text: "Next  Ctrl+↩"; isHovered: nextButton.hovered }
        },
        ShellButton {
            id: uploadButton
            objectName: "uploadButton"
            visible: sheet.step === "details"
            enabled: sheet.model.canUpload
            kind: ShellButtonStyle.Primary
            text: sheet.model.isWorking ? "Preparing…" : "Upload"
            onClicked: sheet.model.upload()
            ShellTooltip { text: "Upload  Ctrl+↩"; isHovered: uploadButton.hovered }
        },
        ShellButton {
            id: hideButton
            objectName: "hideButton"
            visible: sheet.step === "uploading"
            text: "Hide"
            onClicked: sheet.model.close()
            ShellTooltip { text: "It keeps going and shows up in your library when it’s ready"; isHovered: hideButton.hovered }
        },
        ShellButton {
            objectName: "showInFileManagerButton"
            visible: sheet.step === "saved"
            text: "Show in File Manager"
            onClicked: sheet.model.showInFileManager()
        },
        ShellButton {
            objectName: "doneButton"
            visible: sheet.step === "done" || sheet.step === "saved"
            kind: sheet.step === "saved" ? ShellButtonStyle.Primary : ShellButtonStyle.Secondary
            text: "Done"
            onClicked: sheet.model.close()
        },
        ShellButton {
            objectName: "openButton"
            visible: sheet.step === "done"
            kind: ShellButtonStyle.Primary
            text: "Open"
            onClicked: sheet.model.openResult()
        }
    ]

    // Ctrl+Return goes on from the trim step and uploads from the details step; Return takes
    // the default action of the last steps.
    Shortcut {
        sequences: ["Ctrl+Return", "Ctrl+Enter"]
        enabled: sheet.opened && (sheet.step === "trim" || sheet.step === "details")
        onActivated: sheet.step === "trim" ? sheet.model.continueToDetails() : sheet.model.upload()
    }
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: sheet.opened && (sheet.step === "done" || sheet.step === "saved")
        onActivated: sheet.step === "done" ? sheet.model.openResult() : sheet.model.close()
    }
}
