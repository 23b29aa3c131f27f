import QtQuick
import QtQuick.Window
import Vorla.UiKit

// Shows the capture manager's alerts when no window of the application may be open (a capture
// started from the shortcut or the tray): a small window above the others, shown while an
// alert waits for its answer. Closing the window dismisses the alert.
Window {
    id: root
    objectName: "captureAlertWindow"

    required property AlertPresenter presenter

    title: "Vorla"
    flags: Qt.Dialog | Qt.WindowStaysOnTopHint
    modality: Qt.ApplicationModal
    width: 440
    height: Math.max(120, alert.implicitHeight + 40)
    color: ShellPalette.pageBackground
    visible: presenter.isPresenting

    onVisibleChanged: if (visible) requestActivate()
    onClosing: presenter.dismiss()

    ShellAlert {
        id: alert
        presenter: root.presenter
    }
}
