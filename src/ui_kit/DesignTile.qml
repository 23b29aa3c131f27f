import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// The grid tile of one design: the artwork in a rounded frame (width : height = 1.18) with
// the optional badge (bottom-leading), accessory (bottom-trailing) and favourite mark over it,
// and under it a row of the `leading` items, the title and the subtitle. Clicking emits
// `clicked`; `isSelected` draws the accent ring. Artwork that stays within the frame and
// rounds itself may go unclipped (`clipsArtwork`: false); `artworkBorderColor` draws an
// outline along the frame (`artworkBorderWidth` wide, rounded to `artworkBorderRadius`) with
// the well, under the artwork.
T.AbstractButton {
    id: control

    // The face's own: a text written here is kept in C++ only (a text property declared in
    // QML keeps a JavaScript string, made anew on each write).
    property alias title: face.title
    property alias subtitle: face.subtitle
    // What draws the well and the caption, for a part that writes the texts in C++.
    readonly property alias face: face
    property bool isSelected: false
    property bool isFavorite: false
    property string badge
    property bool clipsArtwork: true
    property color artworkBorderColor: "transparent"
    property real artworkBorderWidth: 0.5
    property real artworkBorderRadius: 0
    default property alias artwork: artworkHolder.data
    property alias accessory: accessorySlot.data
    property alias leading: leadingSlot.data

    implicitWidth: 220
    implicitHeight: frame.height + 10 + face.captionHeight
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus

    Accessible.role: Accessible.Button
    Accessible.name: subtitle !== "" ? title + ", " + subtitle : title
    Accessible.selectable: true
    Accessible.selected: isSelected

    contentItem: Item {
        // The well (with the frame's faint edge, in an opaque colour: the edge's white over
        // the well) and the caption's texts, drawn once as one picture: a scrolling grid
        // then draws a texture per tile instead of a rounded rectangle and two texts.
        DesignTileFace {
            id: face
            objectName: "tileFace"
            anchors.fill: parent
            frameHeight: frame.height
            cornerRadius: 16
            wellColor: ShellPalette.tilePanelFill
            wellBorderColor: Qt.tint(ShellPalette.tilePanelFill, ShellPalette.white6)
            frameBorderColor: control.artworkBorderColor
            frameBorderWidth: control.artworkBorderWidth
            frameBorderRadius: control.artworkBorderRadius
            captionTop: caption.y
            captionInset: leadingSlot.visible ? leadingSlot.width + captionSpacing : 0
            captionSpacing: 9
            minimumCaptionHeight: leadingSlot.visible ? leadingSlot.height : 0
            titleColor: ShellPalette.titleText
            titleFont: ShellFont.font(13, Font.Medium)
            subtitleColor: ShellPalette.mutedText
            subtitleFont: ShellFont.font(12)
        }

        Item {
            id: frame
            width: parent.width
            height: Math.round(width / 1.18)

            ShellRoundedClip {
                id: artworkHolder
                anchors.fill: parent
                cornerRadius: 16
                clip: control.clipsArtwork
            }

            // Hover: a faint lift of the frame, there only while the pointer is over it (and so
            // on every frame of a scroll under the pointer: a picture, not a blended fill).
            ShellRoundedFill {
                objectName: "hoverLift"
                anchors.fill: parent
                visible: control.hovered && !control.isSelected
                radius: 16
                color: ShellPalette.white4
            }

            Rectangle {
                visible: control.isSelected
                anchors.fill: parent
                radius: 16
                color: "transparent"
                border.width: 2
                border.color: ShellPalette.accent
            }

            Rectangle {
                visible: control.isFavorite
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 10
                width: 22
                height: 22
                radius: width / 2
                color: Qt.rgba(0, 0, 0, 0.55)

                ShellGlyph {
                    anchors.centerIn: parent
                    name: "star.fill"
                    size: 10
                    color: ShellPalette.favorite
                }
            }

            Rectangle {
                visible: control.badge !== ""
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                anchors.margins: 10
                width: badgeRow.implicitWidth + 14
                height: Math.max(20, badgeRow.implicitHeight + 6)
                radius: height / 2
                color: Qt.rgba(0, 0, 0, 0.6)

                Row {
                    id: badgeRow
                    anchors.centerIn: parent
                    spacing: 4

                    ShellGlyph {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "play.fill"
                        size: 8
                        color: ShellPalette.white
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: control.badge
                        color: ShellPalette.white
                        font: ShellFont.font(10.5, Font.Medium)
                    }
                }
            }

            Row {
                id: accessorySlot
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 10
                spacing: 6
            }

            ShellFocusRing {
                shown: control.visualFocus
                cornerRadius: 16
            }
        }

        // The caption line: the leading items here, the texts in the face after them.
        Item {
            id: caption
            anchors.top: frame.bottom
            anchors.topMargin: 10
            width: parent.width
            height: face.captionHeight

            Row {
                id: leadingSlot
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                visible: children.length > 0
            }
        }
    }
}
