import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Vorla.Core
import Vorla.Library
import Vorla.UiKit
import Vorla.LibraryUi

// A save's detail: the screenshot (a click opens the viewer), name, who it was saved from,
// the judgment button, the palette and Unsave. Read-only apart from Unsave.
Rectangle {
    id: content

    required property savedSample sample
    property Component judgeButton
    property bool showExpandedScreenshot: false
    readonly property bool screenshotHovered: screenshotHover.hovered

    signal unsave()

    color: ShellPalette.pageBackground

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ScrollBar.vertical: ScrollBar {
            policy: scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        Column {
            id: column
            x: 20
            y: 20
            width: Math.min(700, scroller.width - 40)
            spacing: 24

            // The screenshot block.
            Rectangle {
                id: block
                objectName: "screenshotBlock"
                readonly property real innerWidth: width - 32
                readonly property bool hasURL: content.sample.screenshotURL.toString() !== ""
                readonly property bool loaded: shot.phase === StorageAsyncImage.Success
                readonly property size fitted: {
                    const source = shot.sourceSize
                    if (!loaded || source.width <= 0 || source.height <= 0)
                        return Qt.size(0, 0)
                    const factor = Math.min(innerWidth / source.width, 268 / source.height)
                    return Qt.size(source.width * factor, source.height * factor)
                }
                readonly property real waitingWidth: Math.min(innerWidth, 268 * 1.6)

                width: column.width
                height: 32 + (!hasURL ? 0 : loaded ? fitted.height : waitingWidth / 1.6)
                radius: 14
                color: ShellPalette.tilePanelFill

                T.AbstractButton {
                    id: screenshotButton
                    objectName: "screenshotButton"
                    anchors.centerIn: parent
                    width: block.fitted.width
                    height: block.fitted.height
                    visible: block.hasURL
                    enabled: block.loaded
                    padding: 0
                    focusPolicy: Qt.StrongFocus
                    Accessible.role: Accessible.Button
                    Accessible.name: "Enlarge screenshot"
                    onClicked: content.showExpandedScreenshot = true

                    contentItem: ThumbnailStyle {
                        cornerRadius: 6

                        StorageAsyncImage {
                            id: shot
                            objectName: "detailScreenshot"
                            anchors.fill: parent
                            url: content.sample.screenshotURL
                            fillMode: StorageAsyncImage.PreserveAspectFit
                        }
                    }

                    background: ShellFocusRing {
                        shown: screenshotButton.visualFocus
                        cornerRadius: 6
                    }

                    HoverHandler {
                        id: screenshotHover
                        enabled: block.loaded
                        cursorShape: Qt.PointingHandCursor
                    }

                    // The expand badge, shown while the pointer is over the image.
                    Rectangle {
                        objectName: "expandBadge"
                        anchors.top: parent.top
                        anchors.right: parent.right
                        anchors.margins: 8
                        width: badgeGlyph.implicitWidth + 12
                        height: badgeGlyph.implicitHeight + 12
                        radius: 5
                        color: Qt.rgba(0, 0, 0, 0.5)
                        opacity: content.screenshotHovered ? 1 : 0

                        Behavior on opacity {
                            enabled: !MotionPreference.reduceMotion
                            NumberAnimation { duration: 150; easing.type: Easing.InOutQuad }
                        }

                        ShellGlyph {
                            id: badgeGlyph
                            anchors.centerIn: parent
                            name: "arrow.up.left.and.arrow.down.right"
                            size: 11
                            weight: Font.DemiBold
                            color: ShellPalette.white
                        }
                    }
                }

                ShellProgressIndicator {
                    anchors.centerIn: parent
                    visible: block.hasURL && !block.loaded
                    size: 16
                }
            }

            // Name and attribution.
            Column {
                width: parent.width
                spacing: 8

                Text {
                    objectName: "detailName"
                    width: parent.width
                    textFormat: Text.PlainText
                    text: content.sample.name
                    color: ShellPalette.titleText
                    font: ShellFont.font(17, Font.DemiBold)
                    wrapMode: Text.Wrap
                }

                Row {
                    width: parent.width
                    spacing: 8

                    Item {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 20
                        height: 20

                        Rectangle {
                            anchors.fill: parent
                            radius: width / 2
                            color: ShellPalette.quaternaryFill
                            visible: avatar.phase !== StorageAsyncImage.Success
                        }
                        StorageAsyncImage {
                            id: avatar
                            anchors.fill: parent
                            url: content.sample.ownerAvatarURL
                            fillMode: StorageAsyncImage.PreserveAspectCrop
                            cornerRadius: width / 2
                        }
                    }

                    Row {
                        objectName: "attribution"
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4

                        Text {
                            text: "Saved from"
                            color: ShellPalette.mutedText
                            font: ShellFont.font(12.5)
                        }
                        ProfileLink {
                            objectName: "ownerLink"
                            name: content.sample.ownerLabel
                            username: content.sample.ownerUsername
                            color: ShellPalette.mutedText
                            fontSize: 12.5
                            fontWeight: Font.Normal
                        }
                        Text {
                            objectName: "detailCategory"
                            textFormat: Text.PlainText
                            text: "· " + content.sample.categoryName
                            color: ShellPalette.mutedText
                            font: ShellFont.font(12.5)
                            elide: Text.ElideRight
                        }
                    }
                }
            }

            Loader {
                objectName: "judgeButtonSlot"
                active: content.judgeButton !== null
                sourceComponent: content.judgeButton
                onLoaded: item.sampleID = Qt.binding(() => content.sample.sampleID)
            }

            // The palette.
            Column {
                objectName: "paletteSection"
                width: parent.width
                visible: content.sample.colorsHex.length > 0
                spacing: 12

                Text {
                    text: "Colors"
                    color: ShellPalette.bodyText
                    font: ShellFont.font(13, Font.Medium)
                }

                GroupedSectionStyle {
                    width: parent.width
                    implicitHeight: swatches.implicitHeight + 28 + 4

                    Grid {
                        id: swatches
                        readonly property int columnCount: Math.max(1, Math.floor((width + columnSpacing) / (80 + columnSpacing)))
                        readonly property real cellWidth: (width - (columnCount - 1) * columnSpacing) / columnCount
                        y: 14
                        width: parent.width
                        columns: columnCount
                        columnSpacing: 8
                        rowSpacing: 12

                        Repeater {
                            objectName: "swatches"
                            model: content.sample.colorsHex

                            Column {
                                required property string modelData
                                width: swatches.cellWidth
                                spacing: 4

                                Rectangle {
                                    width: parent.width
                                    height: 36
                                    radius: 6
                                    color: ShellColor.fromHex(parent.modelData)
                                }
                                Text {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    textFormat: Text.PlainText
                                    text: parent.modelData
                                    color: ShellPalette.secondaryText
                                    font: ShellFont.monospaced(10)
                                }
                            }
                        }
                    }
                }
            }

            Item {
                width: parent.width
                height: unsaveButton.height + 8

                ShellButton {
                    id: unsaveButton
                    objectName: "unsaveButton"
                    y: 8
                    text: "Unsave"
                    systemImage: "bookmark.slash"
                    controlSize: ShellButtonStyle.Small
                    onClicked: content.unsave()
                }
            }
        }
    }

    // The zoom viewer over the whole pane; it fades in and out.
    Loader {
        id: viewer
        objectName: "viewerSlot"
        anchors.fill: parent
        opacity: content.showExpandedScreenshot && block.hasURL ? 1 : 0
        active: opacity > 0
        visible: active

        Behavior on opacity {
            enabled: !MotionPreference.reduceMotion
            NumberAnimation { duration: 200; easing.type: Easing.InOutQuad }
        }

        sourceComponent: ExpandedAsyncScreenshot {
            url: content.sample.screenshotURL
            onDismiss: content.showExpandedScreenshot = false
        }
    }
}
