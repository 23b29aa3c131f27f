import QtQuick
import Qt5Compat.GraphicalEffects
import Vorla.UiKit

// A circular avatar `size` across: the image at `url` once it has loaded, else `initials` in
// white on the avatar green (with no URL, while loading and after a failure).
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
            text: root.initials
            color: ShellPalette.white
            font: ShellFont.font(root.size * 0.4, Font.Medium)
        }
    }

    Item {
        id: holder
        readonly property bool masked: GraphicsInfo.api !== GraphicsInfo.Software

        anchors.fill: parent
        visible: root.showsImage
        clip: !masked
        layer.enabled: masked && root.showsImage
        layer.effect: OpacityMask {
            maskSource: Rectangle {
                width: holder.width
                height: holder.height
                radius: width / 2
            }
        }

        StorageAsyncImage {
            id: image
            anchors.fill: parent
            url: root.url
            maxPixelSize: Math.ceil(root.size * 3)
            fillMode: StorageAsyncImage.PreserveAspectCrop
        }
    }
}
