import QtQuick
import QtQuick.Window
import Vorla.UiKit
import Vorla.Recording

// The list of displays or windows to record, above the recording bar. Choosing one starts the
// countdown; Esc, Cancel or leaving the list dismisses it.
Window {
    id: root
    objectName: "recordingPickerWindow"

    required property ScreenRecorder recorder
    // Set once the recorder has an answer, so closing the window is no second one.
    property bool answered: false

    title: "Choose"
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    width: 360
    height: Math.min(420, content.implicitHeight + 24)
    color: "#1c1c1c"

    function choose(index) {
        answered = true
        recorder.pickerChose(index)
    }
    function dismiss() {
        if (answered)
            return
        answered = true
        recorder.pickerDismissed()
    }

    onActiveChanged: if (!active && visible && !answered) Qt.callLater(root.dismiss)
    onClosing: dismiss()

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        radius: 12
        border.color: Qt.rgba(1, 1, 1, 0.1)
    }

    Column {
        id: content
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8
        focus: true
        Keys.onEscapePressed: root.dismiss()

        Text {
            textFormat: Text.PlainText
            text: root.title
            font: ShellFont.font(13, Font.DemiBold)
            color: "#f8f8f8"
        }
        Text {
            visible: root.recorder.pickerItems.length === 0
            width: parent.width
            text: "There’s nothing to record here."
            font: ShellFont.font(12)
            color: "#888888"
            wrapMode: Text.WordWrap
        }
        ListView {
            id: list
            objectName: "pickerList"
            width: parent.width
            height: Math.min(contentHeight, 320)
            clip: true
            model: root.recorder.pickerItems
            delegate: Rectangle {
                id: row
                required property var modelData
                required property int index
                width: list.width
                height: Math.max(40, texts.implicitHeight + 12)
                radius: 8
                color: rowArea.containsMouse ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
                Column {
                    id: texts
                    anchors.verticalCenter: parent.verticalCenter
                    x: 10
                    width: parent.width - 20
                    spacing: 2
                    Text {
                        width: parent.width
                        textFormat: Text.PlainText
                        text: row.modelData.title
                        font: ShellFont.font(12.5, Font.Medium)
                        color: "#f8f8f8"
                        elide: Text.ElideRight
                    }
                    Text {
                        textFormat: Text.PlainText
                        text: row.modelData.detail
                        font: ShellFont.font(11)
                        color: "#888888"
                    }
                }
                MouseArea {
                    id: rowArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: root.choose(row.index)
                }
            }
        }
        ShellButton {
            anchors.right: parent.right
            text: "Cancel"
            onClicked: root.dismiss()
        }
    }
}
