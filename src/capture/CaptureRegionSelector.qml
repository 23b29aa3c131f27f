import QtQuick
import Vorla.Capture

// The view of a capture overlay panel (CaptureOverlayView): the screen's frozen image, the
// selection being dragged, the instruction bar and the tongue pointer. Moving the pointer onto
// the panel gives it the keyboard, so that Esc reaches it.
//
// An overlay view is made with `manager`, `panel` and `frozenImage`.
CaptureOverlayView {
    id: root
    objectName: "captureRegionSelector"

    required property CaptureOverlayPanel panel

    focus: true
    onWantsKeyboard: root.panel.takeKeyboard()
}
