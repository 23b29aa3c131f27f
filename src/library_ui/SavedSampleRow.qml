import QtQuick
import QtQuick.Layouts
import Vorla.Library
import Vorla.UiKit

// A save of another person's design as a list row: thumbnail, name, "Saved from" and the
// owner, and the category at the trailing end. The pane around it adds padding, selection
// and clicks.
Item {
    id: row

    required property savedSample sample

    implicitWidth: 560
    implicitHeight: Math.max(48, texts.implicitHeight)

    RowLayout {
        anchors.fill: parent
        spacing: 12

        // Loaded at its frame's size (twice over for sharp screens), not the full screenshot.
        StorageAsyncImage {
            id: thumbnail
            objectName: "savedRowThumbnail"
            Layout.preferredWidth: 72
            Layout.preferredHeight: 48
            Layout.alignment: Qt.AlignVCenter
            url: row.sample.screenshotURL
            maxPixelSize: 144
            fillMode: StorageAsyncImage.PreserveAspectFit

            ShellProgressIndicator {
                anchors.centerIn: parent
                visible: thumbnail.phase !== StorageAsyncImage.Success
                size: 16
            }
        }

        Column {
            id: texts
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 4

            Text {
                objectName: "savedRowName"
                width: parent.width
                textFormat: Text.PlainText
                text: row.sample.name
                color: ShellPalette.primaryText
                font: ShellFont.font(13)
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                objectName: "savedRowOwner"
                width: parent.width
                textFormat: Text.PlainText
                text: "Saved from " + row.sample.ownerLabel
                color: ShellPalette.secondaryText
                font: ShellFont.font(10)
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }

        Text {
            Layout.alignment: Qt.AlignVCenter
            textFormat: Text.PlainText
            text: row.sample.categoryName
            color: ShellPalette.secondaryText
            font: ShellFont.font(10)
        }
    }
}
