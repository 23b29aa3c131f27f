import QtQuick
import Vorla.UiKit

// A circular avatar `size` across: the image at `url` once it has loaded, else `initials` in
// white on the avatar green (with no URL, while loading and after a failure). The image is
// asked for at full size, so every avatar of one picture shares one cache entry.
Item {
    id: root

    property url url
    property string initials
    property real size: 28
    readonly property bool showsImage: image.phase === StorageAsyncImage.Success

    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.Graphic
    Accessible.name: initials

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: ShellPalette.avatarFill
        visible: !root.showsImage

        Text {
            anchors.centerIn: parent
            textFormat: Text.PlainText
            text: root.initials
            color: ShellPalette.white
            font: ShellFont.font(root.size * 0.4, Font.Medium)
        }
    }

    StorageAsyncImage {
        id: image
        anchors.fill: parent
        visible: root.showsImage
        url: root.url
        fillMode: StorageAsyncImage.PreserveAspectCrop
        cornerRadius: Math.min(width, height) / 2
    }
}
