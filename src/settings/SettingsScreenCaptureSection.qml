import QtQuick
import Vorla.Settings
import Vorla.UiKit

// The "Screen capture" section of the capture page: whether this session can capture the
// screen, and a test capture that does not need the shortcut.
Column {
    id: root

    property SettingsViewModel settings

    spacing: 12

    SettingsSectionTitle {
        width: root.width
        text: qsTr("Screen capture")
    }

    GroupedSectionStyle {
        width: root.width

        Column {
            width: parent.width
            topPadding: 12
            bottomPadding: 12
            spacing: 12

            Text {
                objectName: "captureHeadline"
                width: parent.width
                textFormat: Text.PlainText
                text: root.settings.capture.screenRecordingGranted ? qsTr("Screen capture available")
                                                           : qsTr("Screen capture is not available")
                color: ShellPalette.secondaryText
                font: ShellFont.font(13, Font.DemiBold)
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "captureNote"
                width: parent.width
                visible: text !== ""
                textFormat: Text.PlainText
                text: root.settings.capture.screenCaptureNote
                color: ShellPalette.secondaryText
                font: ShellFont.font(12)
                wrapMode: Text.Wrap
            }
            Text {
                width: parent.width
                text: qsTr("Vorla captures an image of the part of your screen you select. It does not record audio. Your global shortcut does not require any other access.")
                color: ShellPalette.secondaryText
                font: ShellFont.font(12)
                wrapMode: Text.Wrap
            }
            ShellButton {
                id: testButton
                objectName: "testScreenshot"
                text: qsTr("Test screenshot")
                enabled: root.settings.capture.canTestCapture
                onClicked: root.settings.capture.startTestCapture()

                ShellTooltip {
                    text: qsTr("Start a capture directly, without using the global shortcut.")
                    isHovered: testButton.hovered
                }
            }
            Text {
                objectName: "captureBusy"
                width: parent.width
                visible: root.settings.capture.isCaptureBusy
                text: qsTr("Finish or cancel your current capture or upload before testing another screenshot.")
                color: ShellPalette.secondaryText
                font: ShellFont.font(12)
                wrapMode: Text.Wrap
            }
        }
    }
}
