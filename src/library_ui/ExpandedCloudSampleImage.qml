import QtQuick
import Vorla.Core
import Vorla.UiKit
import Vorla.LibraryUi

// A design's full screenshot, at most 480 × 360, with `name` as its caption.
Item {
    id: root

    required property sample sample
    property string name

    implicitWidth: column.implicitWidth + 24
    implicitHeight: column.implicitHeight + 24

    Column {
        id: column
        x: 12
        y: 12
        width: root.width - 24
        spacing: 8

        CloudSampleImage {
            objectName: "expandedImage"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(480, column.width)
            height: Math.min(360, Math.max(0, root.height - 24 - 8 - caption.implicitHeight))
            implicitWidth: 480
            implicitHeight: 360
            sample: root.sample
            contentMode: CloudSampleImageLoader.PreserveAspectFit
            cornerRadius: 8
            showsRetry: true
        }

        Text {
            id: caption
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, column.width)
            textFormat: Text.PlainText
            text: root.name
            color: ShellPalette.secondaryText
            font: ShellFont.font(10)
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
        }
    }
}
