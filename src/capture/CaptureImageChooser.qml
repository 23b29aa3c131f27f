import QtQuick
import QtQuick.Dialogs
import QtQuick.Window
import Vorla.Capture
import Vorla.UiKit

// The file dialog of an image upload, in a window of its own above the others that blocks
// the application while it is open. It opens in the user's Pictures folder (their home
// without one) and answers its ImageFileChooser.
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
    // The dialog is drawn by the controls' style, which brings its own light colours: these
    // make it as dark as the rest of the app.
    palette {
        window: "#161618"
        windowText: "#f2f2f4"
        base: "#1e1e21"
        alternateBase: "#161618"
        text: "#f2f2f4"
        button: "#2a2a2e"
        buttonText: "#f2f2f4"
        brightText: "#ffffff"
        highlight: "#3d7bff"
        highlightedText: "#ffffff"
        light: "#3a3a3f"
        midlight: "#303035"
        mid: "#26262a"
        dark: "#101012"
        shadow: "#000000"
        toolTipBase: "#1e1e21"
        toolTipText: "#f2f2f4"
        link: "#6fa0ff"
    }

    function choose() {
        show()
        raise()
        requestActivate()
        fileDialog.open()
    }

    onClosing: fileDialog.reject()

    ShellFileDialog {
        id: fileDialog
        objectName: "captureImageDialog"
        parentWindow: root
        title: root.title
        acceptLabel: qsTr("Import")
        fileMode: FileDialog.OpenFile
        nameFilters: root.chooser.nameFilters
        currentFolder: root.chooser.startFolder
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
