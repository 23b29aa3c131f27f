import QtQuick
import QtQuick.Layouts
import Vorla.UiKit
import Vorla.Recording

// The saved step: the clip's first filmstrip frame, the saved file's name and where it went.
RowLayout {
    id: view

    required property TrimSheetModel model

    spacing: 16

    RecordingClipThumbnail {
        objectName: "clipThumbnail"
        Layout.alignment: Qt.AlignTop
        model: view.model
    }

    ColumnLayout {
        Layout.alignment: Qt.AlignTop
        Layout.fillWidth: true
        spacing: 5

        Text {
            objectName: "savedFileName"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: view.model.outcome.savedFileName
            color: "#f8f8f8"
            font: ShellFont.font(13.5, Font.Medium)
            elide: Text.ElideMiddle
            maximumLineCount: 1
        }
        Text {
            objectName: "savedFolder"
            text: "Saved to Videos › Vorla"
            color: "#888888"
            font: ShellFont.font(12.5)
        }
    }
}
