import QtQuick
import QtQuick.Dialogs
import QtQuick.Window
import Vorla.Capture
import Vorla.UiKit

// The file dialog of an image upload, in a window of its own above the others that blocks
// the application while it is open. It answers its ImageFileChooser.
Window {
    id: root
    objectName: "captureImageChooser"

    required property ImageFileChooser chooser
    readonly property FileDialog dialog: fileDialog

    title: qsTr("Choose a screenshot to sample")
    flags: Qt.Dialog | Qt.WindowStaysOnTopHint
    modality: Qt.ApplicationModal
    width: 720
    height: 520
    color: ShellPalette.pageBackground

    function choose() {
        show()
        raise()
        requestActivate()
        fileDialog.open()
    }

    onClosing: fileDialog.reject()

    FileDialog {
        id: fileDialog
        objectName: "captureImageDialog"
        parentWindow: root
        title: root.title
        acceptLabel: qsTr("Import")
        fileMode: FileDialog.OpenFile
        nameFilters: root.chooser.nameFilters
        // The same dialog on every desktop, inside this window.
        options: FileDialog.DontUseNativeDialog
        onAccepted: {
            root.hide()
            root.chooser.accept(selectedFile)
        }
        onRejected: {
            root.hide()
            root.chooser.reject()
        }
    }
}
