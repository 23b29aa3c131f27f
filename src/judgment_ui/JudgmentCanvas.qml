import QtQuick
import QtQuick.Controls
import Vorla.Core
import Vorla.UiKit
import Vorla.JudgmentUi

// The judged design with fit and 2× zoom and its numbered evidence markers. While `pinning`,
// a click on the picture reports `pinned(x, y)` as fractions of the shown picture; a click on
// a marker reports `removed(pinID)` unless `readOnly`. `pins` is a list of {id, x, y}. The
// picture loads once per design and attempt; a failure offers "Retry image".
Item {
    id: root

    property string designID
    property string screenshotPath
    property string category
    property var pins: []
    property bool pinning: false
    property bool readOnly: false
    readonly property bool ready: picture.ready
    property real zoom: 1

    signal pinned(real x, real y)
    signal removed(string pinID)

    Row {
        id: toolbar
        x: 24
        y: 18
        width: root.width - 48
        height: 28
        spacing: 8

        Text {
            id: categoryText
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - fitButton.width - zoomButton.width - 16
            textFormat: Text.PlainText
            text: JudgmentCanvasGeometry.toolbarTitle(root.category)
            color: ShellPalette.secondaryText
            font: ShellFont.font(11)
            elide: Text.ElideRight
        }
        ShellButton {
            id: fitButton
            objectName: "judgmentCanvasFit"
            text: "Fit"
            onClicked: root.zoom = 1
        }
        ShellButton {
            id: zoomButton
            objectName: "judgmentCanvasZoom"
            text: JudgmentCanvasGeometry.zoomLabel(root.zoom)
            enabled: picture.ready
            Accessible.name: "Toggle image zoom"
            onClicked: root.zoom = JudgmentCanvasGeometry.toggledZoom(root.zoom)
        }
    }

    Item {
        id: area
        anchors.top: toolbar.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        readonly property real scale: JudgmentCanvasGeometry.fitScale(width, height, picture.imageSize.width,
                                                                       picture.imageSize.height) * root.zoom
        readonly property real shownWidth: picture.imageSize.width * scale
        readonly property real shownHeight: picture.imageSize.height * scale

        Flickable {
            id: scroller
            anchors.fill: parent
            clip: true
            contentWidth: Math.max(width, area.shownWidth + 48)
            contentHeight: Math.max(height, area.shownHeight + 48)
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            ScrollBar.horizontal: ScrollBar { policy: ScrollBar.AsNeeded }

            JudgmentCanvasImage {
                id: picture
                objectName: "judgmentCanvasImage"
                x: (scroller.contentWidth - width) / 2
                y: (scroller.contentHeight - height) / 2
                width: area.shownWidth
                height: area.shownHeight
                designID: root.designID
                url: root.screenshotPath.length > 0 ? JudgmentImages.screenshotURL(root.screenshotPath) : ""
                fillMode: JudgmentCanvasImage.Stretch
                opacity: ready ? 1 : 0
                Behavior on opacity {
                    enabled: !MotionPreference.reduceMotion
                    NumberAnimation { duration: 180; easing.type: Easing.OutCubic }
                }

                TapHandler {
                    enabled: root.pinning && picture.ready
                    onTapped: eventPoint => {
                        const p = JudgmentCanvasGeometry.fraction(eventPoint.position.x, eventPoint.position.y,
                                                                   picture.width, picture.height)
                        root.pinned(p.x, p.y)
                    }
                }

                Rectangle {
                    anchors.fill: parent
                    color: "transparent"
                    border.width: 2
                    border.color: Qt.rgba(0.2, 0.45, 1, 0.7)
                    opacity: root.pinning ? 1 : 0
                    Behavior on opacity {
                        enabled: !MotionPreference.reduceMotion
                        NumberAnimation { duration: 160; easing.type: Easing.InOutQuad }
                    }
                }

                Repeater {
                    model: picture.ready ? root.pins : []
                    delegate: Rectangle {
                        required property var modelData
                        required property int index
                        objectName: "judgmentMarker" + (index + 1)
                        x: modelData.x * picture.width - 13
                        y: modelData.y * picture.height - 13
                        width: 26
                        height: 26
                        radius: 13
                        color: "#2f6fe4"
                        border.width: 2
                        border.color: Qt.rgba(1, 1, 1, 0.8)
                        Accessible.role: Accessible.Button
                        Accessible.name: JudgmentCanvasGeometry.markerName(index + 1, root.readOnly)

                        Text {
                            anchors.centerIn: parent
                            textFormat: Text.PlainText
                            text: index + 1
                            color: "white"
                            font: ShellFont.font(12, Font.Bold)
                        }
                        MouseArea {
                            id: markerMouse
                            anchors.fill: parent
                            hoverEnabled: true
                            enabled: !root.readOnly
                            cursorShape: Qt.PointingHandCursor
                            onClicked: root.removed(modelData.id)
                        }
                        ShellTooltip {
                            text: JudgmentCanvasGeometry.markerTooltip(index + 1, root.readOnly)
                            isHovered: markerMouse.containsMouse
                        }
                    }
                }
            }
        }

        Column {
            objectName: "judgmentCanvasFailure"
            anchors.centerIn: parent
            spacing: 12
            visible: picture.failed

            ShellGlyph {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "photo.badge.exclamationmark"
                size: 28
                color: ShellPalette.secondaryText
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Couldn’t load this design"
                color: ShellPalette.titleText
                font: ShellFont.font(13, Font.DemiBold)
            }
            ShellButton {
                objectName: "judgmentCanvasRetry"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Retry image"
                onClicked: picture.attempt = picture.attempt + 1
            }
        }

        Column {
            anchors.centerIn: parent
            spacing: 8
            visible: !picture.ready && !picture.failed

            ShellSpinner { anchors.horizontalCenter: parent.horizontalCenter }
            Text {
                text: "Loading design…"
                color: ShellPalette.secondaryText
                font: ShellFont.font(12)
            }
        }
    }
}
