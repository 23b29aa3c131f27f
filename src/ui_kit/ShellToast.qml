import QtQuick
import Vorla.Core
import Vorla.UiKit

// The short confirmation line ("Copied", "Link copied"): a capsule centred 22 above the bottom
// edge of its parent, shown while `text` is not empty. A store that times the notice itself
// binds `text`; otherwise show(text, duration) shows it for `duration` ms.
Item {
    id: toast

    property string text
    property int bottomMargin: 22
    // The last words shown, kept while the capsule fades out.
    property string shownText
    readonly property bool shown: text !== ""

    function show(message, duration) {
        text = message
        if (duration > 0) {
            hideTimer.interval = duration
            hideTimer.restart()
        } else {
            hideTimer.stop()
        }
    }
    function hide() {
        hideTimer.stop()
        text = ""
    }

    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.bottomMargin: bottomMargin
    implicitWidth: label.implicitWidth + 28
    implicitHeight: 34
    z: 1000
    opacity: shown ? 1 : 0
    visible: opacity > 0

    Behavior on opacity {
        enabled: !MotionPreference.reduceMotion
        NumberAnimation { duration: 150; easing.type: Easing.OutCubic }
    }

    onTextChanged: if (text !== "") shownText = text
    Component.onCompleted: shownText = text

    Accessible.role: Accessible.AlertMessage
    Accessible.name: text

    Timer {
        id: hideTimer
        onTriggered: toast.text = ""
    }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: ShellPalette.overlayCardFill
        border.width: 1
        border.color: ShellPalette.overlayCardBorder
    }

    Text {
        id: label
        anchors.centerIn: parent
        textFormat: Text.PlainText
        text: toast.shownText
        color: ShellPalette.titleText
        font: ShellFont.font(12.5, Font.Medium)
    }
}
