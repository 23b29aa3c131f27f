import QtQuick
import QtQuick.Shapes
import Vorla.Capture
import Vorla.Core
import Vorla.UiKit

// The upload page's drop zone: the image tile, "Drop a screenshot", the paste hint and the
// buttons, on a dashed card that turns blue while a drag is over the page.
Item {
    id: zone

    property bool isDragTargeted: false
    property bool isIntroduction: false

    signal chooseFile()
    signal captureScreen()

    readonly property real verticalPadding: isIntroduction ? 36 : 52
    readonly property real horizontalPadding: 40
    readonly property real targetedAmount: isDragTargeted ? 1 : 0

    // The content is up to 440 wide, the padding comes on top.
    implicitWidth: 440 + 2 * horizontalPadding
    implicitHeight: column.implicitHeight + 2 * verticalPadding

    // Every change of isDragTargeted eases out over 0.15 s.
    property real progress: targetedAmount
    Behavior on progress {
        enabled: !MotionPreference.reduceMotion
        NumberAnimation { duration: 150; easing.type: Easing.OutCubic }
    }

    function mix(from, to) {
        return Qt.rgba(from.r + (to.r - from.r) * progress, from.g + (to.g - from.g) * progress,
                       from.b + (to.b - from.b) * progress, from.a + (to.a - from.a) * progress)
    }

    Rectangle {
        objectName: "dropZoneFill"
        anchors.fill: parent
        radius: 18
        color: zone.mix(Qt.color("#1e1e1e"), Qt.rgba(0x45 / 255, 0x87 / 255, 0xec / 255, 0.06))
    }

    // The dashed border inside the card's edge: 1.5 wide, 7 on and 5 off.
    Shape {
        id: border
        anchors.fill: parent
        readonly property real inset: 0.75
        readonly property real r: 18 - inset
        readonly property real w: width - 2 * inset
        readonly property real h: height - 2 * inset
        ShapePath {
            strokeColor: zone.mix(Qt.color("#333333"), Qt.color("#4587ec"))
            strokeWidth: 1.5
            fillColor: "transparent"
            strokeStyle: ShapePath.DashLine
            dashPattern: [7 / 1.5, 5 / 1.5]
            capStyle: ShapePath.FlatCap
            joinStyle: ShapePath.MiterJoin
            miterLimit: 10
            startX: border.inset + border.r
            startY: border.inset
            PathLine { x: border.inset + border.w - border.r; y: border.inset }
            PathArc { x: border.inset + border.w; y: border.inset + border.r; radiusX: border.r; radiusY: border.r }
            PathLine { x: border.inset + border.w; y: border.inset + border.h - border.r }
            PathArc { x: border.inset + border.w - border.r; y: border.inset + border.h; radiusX: border.r; radiusY: border.r }
            PathLine { x: border.inset + border.r; y: border.inset + border.h }
            PathArc { x: border.inset; y: border.inset + border.h - border.r; radiusX: border.r; radiusY: border.r }
            PathLine { x: border.inset; y: border.inset + border.r }
            PathArc { x: border.inset + border.r; y: border.inset; radiusX: border.r; radiusY: border.r }
        }
    }

    Column {
        id: column
        x: zone.horizontalPadding
        y: zone.verticalPadding
        width: zone.width - 2 * zone.horizontalPadding

        Rectangle {
            objectName: "dropZoneTile"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 48
            height: 48
            radius: 12
            color: "#2f2f2f"
            scale: 1 + 0.08 * zone.progress

            ShellGlyph {
                anchors.centerIn: parent
                name: "photo.on.rectangle.angled"
                size: 20
                color: zone.isDragTargeted ? "#4587ec" : "#f8f8f8"
            }
        }
        Item { width: 1; height: 16 }
        Text {
            objectName: "dropZoneTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: zone.isDragTargeted ? "Drop to add it" : "Drop a screenshot"
            color: "#f8f8f8"
            font: ShellFont.font(15, Font.DemiBold)
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 3 }
        Text {
            objectName: "dropZoneHint"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: ShortcutText.inText("Or paste one with ⌘V")
            color: "#888888"
            font: ShellFont.font(12.5)
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 20 }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8

            ShellButton {
                objectName: "chooseFileButton"
                kind: ShellButtonStyle.Primary
                text: "Choose file"
                onClicked: zone.chooseFile()
            }
            ShellButton {
                objectName: "captureButton"
                visible: !zone.isIntroduction
                kind: ShellButtonStyle.Secondary
                text: "Capture screen  " + CaptureShortcut.keysText
                onClicked: zone.captureScreen()
            }
        }
    }
}
