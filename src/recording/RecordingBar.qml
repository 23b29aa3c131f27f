import QtQuick
import QtQuick.Layouts
import Vorla.UiKit
import Vorla.Recording

// The recording bar: what to record (display, window, area or a device), the device chooser,
// the countdown, the elapsed time with Stop and Discard, and the saving state. A view over the
// recorder; every action calls it.
Item {
    id: bar
    objectName: "recordingBar"

    required property ScreenRecorder recorder
    readonly property RecordingBarModel model: RecordingBarModel { recorder: bar.recorder }

    implicitWidth: 430
    implicitHeight: 78

    function escapePressed() {
        switch (model.row) {
        case RecordingBarModel.Row.Mode: recorder.cancel(); break
        case RecordingBarModel.Row.Device: recorder.endDeviceChoice(); break
        case RecordingBarModel.Row.Countdown: recorder.cancel(); break
        }
    }

    function returnPressed() {
        if (model.row === RecordingBarModel.Row.Device && model.deviceCount === 1)
            recorder.chooseDevice(recorder.devices[0].id)
        else if (model.row === RecordingBarModel.Row.Recording)
            recorder.stopClicked()
    }

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: Qt.rgba(0x1c / 255, 0x1c / 255, 0x1c / 255, 0.97)
        border.color: Qt.rgba(1, 1, 1, 0.1)
        border.width: 1
    }

    // Mode row
    RowLayout {
        objectName: "modeRow"
        anchors.centerIn: parent
        spacing: 0
        visible: bar.model.row === RecordingBarModel.Row.Mode

        Item {
            Layout.preferredWidth: 28 + 32
            Layout.preferredHeight: 28
            Rectangle {
                id: closeButton
                objectName: "closeButton"
                anchors.centerIn: parent
                width: 28
                height: 28
                radius: 14
                color: "#f2f2f2"
                ShellGlyph {
                    anchors.centerIn: parent
                    name: "xmark"
                    size: 11
                    weight: Font.Bold
                    color: "#111111"
                }
                MouseArea {
                    id: closeArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: bar.recorder.cancel()
                }
                ShellTooltip {
                    text: "Close  esc"
                    isHovered: closeArea.containsMouse
                }
            }
        }
        Rectangle {
            Layout.preferredWidth: 1
            Layout.preferredHeight: 44
            color: Qt.rgba(1, 1, 1, 0.12)
        }
        Row {
            Layout.leftMargin: 10
            Layout.rightMargin: 10
            spacing: 4
            RecordingModeButton {
                objectName: "displayButton"
                text: "Display"
                glyph: "display"
                onClicked: bar.recorder.chooseDisplay()
            }
            RecordingModeButton {
                objectName: "windowButton"
                visible: bar.recorder.offersWindow
                text: "Window"
                glyph: "macwindow"
                onClicked: bar.recorder.chooseWindow()
            }
            RecordingModeButton {
                objectName: "areaButton"
                text: "Area"
                glyph: "rectangle.dashed"
                onClicked: bar.recorder.chooseArea()
            }
            RecordingModeButton {
                objectName: "deviceButton"
                text: bar.model.modeTitle
                glyph: bar.model.modeGlyph
                help: "Record an iPhone or iPad plugged into this computer through a video capture adapter"
                onClicked: bar.recorder.beginDeviceChoice()
            }
        }
    }

    // Device row
    RowLayout {
        objectName: "deviceRow"
        anchors.fill: parent
        spacing: 0
        visible: bar.model.row === RecordingBarModel.Row.Device

        Item {
            Layout.preferredWidth: 28 + 24
            Layout.fillHeight: true
            ShellGlyph {
                anchors.centerIn: parent
                name: "chevron.left"
                size: 12
                weight: Font.DemiBold
                color: "#f8f8f8"
            }
            MouseArea {
                id: backArea
                objectName: "backButton"
                anchors.centerIn: parent
                width: 28
                height: 28
                hoverEnabled: true
                onClicked: bar.recorder.endDeviceChoice()
            }
            ShellTooltip {
                text: "Back  esc"
                isHovered: backArea.containsMouse
            }
        }
        Rectangle {
            Layout.preferredWidth: 1
            Layout.preferredHeight: 44
            color: Qt.rgba(1, 1, 1, 0.12)
        }
        ShellGlyph {
            objectName: "deviceGlyph"
            Layout.leftMargin: 14
            Layout.preferredWidth: 34
            name: bar.model.deviceGlyph
            size: 22
            weight: Font.Light
            color: "#f8f8f8"
        }
        ColumnLayout {
            Layout.leftMargin: 10
            Layout.fillWidth: true
            spacing: 3
            Text {
                objectName: "deviceTitle"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: bar.model.deviceTitle
                font: ShellFont.font(13, Font.DemiBold)
                color: "#f8f8f8"
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                objectName: "deviceSubtitle"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: bar.model.deviceSubtitle
                font: ShellFont.font(11.5)
                color: "#888888"
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
        Item {
            Layout.preferredWidth: 10
        }
        Item {
            Layout.rightMargin: 18
            implicitWidth: bar.model.deviceCount === 0 ? spinner.width
                           : bar.model.deviceCount === 1 ? recordButton.implicitWidth : menuButton.implicitWidth
            implicitHeight: 28

            ShellProgressIndicator {
                id: spinner
                anchors.centerIn: parent
                visible: bar.model.deviceCount === 0
                size: 16
                HoverHandler { id: spinnerHover }
                ShellTooltip {
                    text: "Looking for a device"
                    isHovered: spinnerHover.hovered
                }
            }
            ShellButton {
                id: recordButton
                objectName: "recordDeviceButton"
                anchors.centerIn: parent
                visible: bar.model.deviceCount === 1
                kind: ShellButtonStyle.Primary
                text: "Record"
                onClicked: bar.recorder.chooseDevice(bar.recorder.devices[0].id)
            }
            Item {
                id: menuButton
                objectName: "recordMenuButton"
                anchors.centerIn: parent
                visible: bar.model.deviceCount > 1
                implicitWidth: menuLabel.implicitWidth
                implicitHeight: menuLabel.implicitHeight
                ShellMenuLabel {
                    id: menuLabel
                    title: "Record…"
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: deviceMenu.popup(menuButton, 0, menuButton.height + 4)
                }
                ShellMenu {
                    id: deviceMenu
                    objectName: "deviceMenu"
                    Instantiator {
                        model: bar.model.deviceCount > 1 ? bar.recorder.devices : []
                        delegate: ShellMenuItem {
                            required property var modelData
                            text: modelData.name
                            systemImage: modelData.isPad ? "ipad" : "iphone"
                            onTriggered: bar.recorder.chooseDevice(modelData.id)
                        }
                        onObjectAdded: (index, object) => deviceMenu.insertItem(index, object)
                        onObjectRemoved: (index, object) => deviceMenu.removeItem(object)
                    }
                }
            }
        }
    }

    // Countdown row
    RowLayout {
        objectName: "countdownRow"
        anchors.fill: parent
        anchors.leftMargin: 22
        anchors.rightMargin: 22
        spacing: 14
        visible: bar.model.row === RecordingBarModel.Row.Countdown

        Text {
            objectName: "countdownValue"
            Layout.preferredWidth: 32
            textFormat: Text.PlainText
            text: String(bar.recorder.countdown)
            font: ShellFont.figures(26, Font.DemiBold)
            color: "#f8f8f8"
        }
        Text {
            text: "Recording starts…"
            font: ShellFont.font(13, Font.Medium)
            color: "#888888"
        }
        Item { Layout.fillWidth: true }
        ShellButton {
            objectName: "countdownCancelButton"
            kind: ShellButtonStyle.Secondary
            text: "Cancel"
            onClicked: bar.recorder.cancel()
        }
    }

    // Recording row
    RowLayout {
        objectName: "recordingRow"
        anchors.fill: parent
        anchors.leftMargin: 22
        anchors.rightMargin: 22
        spacing: 12
        visible: bar.model.row === RecordingBarModel.Row.Recording

        Rectangle {
            Layout.preferredWidth: 10
            Layout.preferredHeight: 10
            radius: 5
            color: "#ff453a"
        }
        Text {
            objectName: "elapsedText"
            textFormat: Text.PlainText
            text: bar.model.elapsedText
            font: ShellFont.figures(15, Font.DemiBold)
            color: "#f8f8f8"
        }
        Text {
            text: "of 2:00"
            font: ShellFont.font(12)
            color: "#888888"
        }
        Item { Layout.fillWidth: true }
        ShellButton {
            id: discardButton
            objectName: "discardButton"
            kind: ShellButtonStyle.Secondary
            systemImage: "trash"
            hoverEnabled: true
            onClicked: bar.recorder.cancel()
            ShellTooltip {
                text: "Discard recording"
                isHovered: discardButton.hovered
            }
        }
        ShellButton {
            id: stopButton
            objectName: "stopButton"
            kind: ShellButtonStyle.Primary
            text: "Stop"
            onClicked: bar.recorder.stopClicked()
            contentItem: Row {
                spacing: 6
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 9
                    height: 9
                    radius: 2
                    color: stopButton.labelColor
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: stopButton.text
                    font: stopButton.font
                    color: stopButton.labelColor
                }
            }
        }
    }

    // Saving row
    Row {
        objectName: "savingRow"
        anchors.centerIn: parent
        spacing: 10
        visible: bar.model.row === RecordingBarModel.Row.Saving

        ShellProgressIndicator {
            anchors.verticalCenter: parent.verticalCenter
            size: 16
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "Saving recording…"
            font: ShellFont.font(13, Font.Medium)
            color: "#f8f8f8"
        }
    }

    Shortcut {
        sequence: "Esc"
        onActivated: bar.escapePressed()
    }
    Shortcut {
        sequences: ["Return", "Enter"]
        onActivated: bar.returnPressed()
    }
}
