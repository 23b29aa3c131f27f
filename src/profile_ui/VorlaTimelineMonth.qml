import QtQuick
import QtQuick.Layouts
import Vorla.UiKit
import Vorla.ProfileUi

// One month of the timeline: the rail dot, and the quiet line or the month's card (its profile
// versions, notes, designs, spectrum moves and recurring tags and colours).
Item {
    id: row

    // A row of VorlaTimelineModel.monthRows.
    property VorlaTimelineMonthRow month

    readonly property bool quiet: month.quiet
    // The parts let go of so far, while the month is hidden on its way out (the section lets
    // go of a month a part a frame): 1 its notes, 2 its designs too, 3 its other rows too.
    property int shed: 0

    // Lets go of the next part; false when none is left.
    function shedPart() {
        if (shed >= 3)
            return false
        ++shed
        return true
    }

    implicitHeight: Math.max(content.implicitHeight, 15) + (quiet ? 20 : 34)

    // The locale of the controls within (the design tiles, a dozen or more a month). A control
    // takes the locale of the nearest item above it that has one, asking each item by name on
    // its way up to the window, twice as it is made; here it stops at the month, not two dozen
    // items further up. The same locale as the window's (the application's default).
    readonly property var locale: Qt.locale()

    component Caption: Text {
        textFormat: Text.PlainText
        color: ShellPalette.mutedText
        font: ShellFont.font(11.5)
    }

    // The rail dot, ringed in the page colour so that the rail stops short of it.
    Item {
        id: dot
        y: 4
        width: 11
        height: 11

        Rectangle {
            objectName: "railDot"
            anchors.fill: parent
            radius: 5.5
            color: ShellPalette.titleText
            opacity: row.month.topRow ? 1 : row.quiet ? 0.2 : 0.45
        }
        Rectangle {
            anchors.centerIn: parent
            width: 17
            height: 17
            radius: 8.5
            color: "transparent"
            border.width: 3
            border.color: ShellPalette.pageBackground
        }
    }

    Column {
        id: content
        x: 24
        width: row.width - x
        spacing: 10

        // Quiet month: one line. Otherwise the card header.
        RowLayout {
            width: parent.width
            spacing: 12
            Text {
                objectName: "monthLabel"
                text: row.month.label
                textFormat: Text.PlainText
                color: row.quiet ? ShellPalette.mutedText : ShellPalette.titleText
                font: row.quiet ? ShellFont.font(12.5, Font.Medium) : ShellFont.font(14, Font.DemiBold)
            }
            Text {
                objectName: "monthCounts"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignBaseline
                text: row.month.countsLine
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignRight
                elide: Text.ElideLeft
                color: ShellPalette.mutedText
                font: ShellFont.font(12.5)
            }
        }

        Item {
            objectName: "monthCard"
            visible: !row.quiet
            width: parent.width
            height: visible ? body.implicitHeight + 36 : 0

            VorlaSurface {
                id: surface
                anchors.fill: parent
            }

            Column {
                id: body
                x: 18
                y: 18
                width: parent.width - 36
                spacing: 22

                Repeater {
                    model: row.quiet || row.shed > 2 ? null : row.month.versions

                    Column {
                        id: version
                        required property bool current
                        required property string title
                        required property string headline
                        required property string change
                        required property string learnedHeading
                        required property var learnedLines
                        required property string learnedMore
                        objectName: "versionRow"
                        width: body.width
                        spacing: 6

                        Caption {
                            objectName: "versionTitle"
                            text: version.title
                        }
                        Text {
                            objectName: "versionHeadline"
                            visible: version.headline !== ""
                            width: Math.min(680, body.width)
                            text: version.headline
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: ShellPalette.titleText
                            font: ShellFont.font(15, Font.Medium)
                            lineHeightMode: Text.FixedHeight
                            lineHeight: headlineMetrics.height + 3
                            FontMetrics { id: headlineMetrics; font: ShellFont.font(15, Font.Medium) }
                        }
                        Row {
                            visible: version.change !== ""
                            width: Math.min(680, body.width)
                            spacing: 8
                            ShellGlyph {
                                y: 3
                                name: "chart.line.uptrend.xyaxis"
                                size: 11
                                color: ProfileColors.profileGreen
                            }
                            Text {
                                objectName: "versionChange"
                                width: parent.width - 19
                                text: version.change
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: version.current ? ShellPalette.bodyText : ShellPalette.mutedText
                                font: ShellFont.font(version.current ? 14 : 12.5)
                            }
                        }
                        Column {
                            objectName: "learnedBlock"
                            visible: version.learnedHeading !== ""
                            topPadding: 4
                            spacing: 3
                            Caption {
                                objectName: "learnedHeading"
                                text: version.learnedHeading
                            }
                            Repeater {
                                model: version.learnedLines
                                Text {
                                    required property string modelData
                                    width: Math.min(680, body.width)
                                    text: modelData
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    color: ShellPalette.bodyText
                                    font: ShellFont.font(13)
                                }
                            }
                            Text {
                                objectName: "learnedMore"
                                visible: text !== ""
                                textFormat: Text.PlainText
                                text: version.learnedMore
                                color: ShellPalette.mutedText
                                font: ShellFont.font(12)
                            }
                        }
                    }
                }

                Column {
                    objectName: "notesBlock"
                    visible: !row.quiet && row.month.noteCount > 0
                    width: body.width
                    spacing: 8
                    Caption { text: qsTr("In your words") }
                    Repeater {
                        model: row.quiet || row.shed > 0 ? null : row.month.notes
                        Row {
                            id: note
                            required property string line
                            required property bool hasDesign
                            required property var design
                            width: body.width
                            spacing: 12
                            VorlaEvidenceTile {
                                objectName: "noteThumb"
                                visible: note.hasDesign
                                width: visible ? 72 : 0
                                height: 54
                                radius: 10
                                border: ShellPalette.white8
                                maxPixelSize: 300
                                design: note.design
                            }
                            Text {
                                objectName: "noteText"
                                width: note.width - (note.hasDesign ? 84 : 0)
                                topPadding: 2
                                text: note.line
                                textFormat: Text.StyledText
                                wrapMode: Text.Wrap
                                font: ShellFont.font(13.5)
                            }
                        }
                    }
                }

                Flickable {
                    id: designsBlock
                    objectName: "designsBlock"
                    visible: !row.quiet && (row.month.evidenceCount > 0 || row.month.likedCount > 0)
                    width: body.width
                    height: visible ? designsRow.implicitHeight : 0
                    contentWidth: designsRow.implicitWidth
                    contentHeight: height
                    flickableDirection: Flickable.HorizontalFlick
                    boundsBehavior: Flickable.StopAtBounds
                    interactive: contentWidth > width
                    clip: true

                    // The saved designs, then the liked ones, each under its caption. A tile is
                    // made the first time it comes within the strip's width: a month shows two
                    // dozen designs, of which a third fit, and is made while the page scrolls.
                    Row {
                        id: designsRow
                        spacing: 24
                        Repeater {
                            // `start`: where a kind's first tile lies across the strip at the
                            // least (further right when the caption before is the wider).
                            model: row.quiet || row.shed > 1 ? [] : [
                                {caption: qsTr("Saved"), designs: row.month.evidence,
                                 count: row.month.evidenceCount, start: 0},
                                {caption: qsTr("Liked while swiping"), designs: row.month.liked,
                                 count: row.month.likedCount,
                                 start: row.month.evidenceCount > 0 ? row.month.evidenceCount * 104 + 16 : 0}]

                            Column {
                                id: strip
                                required property var modelData
                                visible: modelData.count > 0
                                spacing: 8
                                Caption { text: strip.modelData.caption }
                                Row {
                                    spacing: 8
                                    Repeater {
                                        // VorlaEvidence values as `modelData`.
                                        model: strip.modelData.designs
                                        Loader {
                                            id: place
                                            required property var modelData
                                            required property int index
                                            // Whether the tile has come within the strip's width.
                                            readonly property bool reached: strip.modelData.start + index * 104
                                                                            < designsBlock.contentX + designsBlock.width
                                            width: 96
                                            height: 72
                                            active: false
                                            onReachedChanged: if (reached) active = true
                                            Component.onCompleted: if (reached) active = true
                                            sourceComponent: VorlaEvidenceTile {
                                                objectName: "timelineThumb"
                                                radius: 10
                                                border: ShellPalette.white8
                                                maxPixelSize: 300
                                                design: place.modelData
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }

                Column {
                    objectName: "spectrumBlock"
                    visible: !row.quiet && row.month.moveCount > 0
                    spacing: 6
                    Caption { text: qsTr("Your spectrum this month") }
                    Repeater {
                        model: row.quiet || row.shed > 2 ? null : row.month.moves
                        Row {
                            id: move
                            required property string title
                            required property string from
                            required property string to
                            Text {
                                text: move.title
                                textFormat: Text.PlainText
                                color: ShellPalette.titleText
                                font: ShellFont.font(13, Font.Medium)
                            }
                            Text {
                                text: "  " + move.from + " → "
                                textFormat: Text.PlainText
                                color: ShellPalette.mutedText
                                font: ShellFont.font(13)
                            }
                            Text {
                                text: move.to
                                textFormat: Text.PlainText
                                color: ShellPalette.bodyText
                                font: ShellFont.font(13)
                            }
                        }
                    }
                }

                Column {
                    objectName: "recurringBlock"
                    visible: !row.quiet && row.month.recurring
                    width: body.width
                    spacing: 8
                    Caption { text: qsTr("Kept coming back") }
                    RowLayout {
                        width: parent.width
                        spacing: 16
                        VorlaFlowLayout {
                            visible: row.month.tagCount > 0
                            Layout.fillWidth: true
                            Layout.preferredHeight: implicitHeight
                            spacing: 6
                            Repeater {
                                model: row.quiet || row.shed > 2 ? null : row.month.tags
                                Rectangle {
                                    id: tag
                                    required property string text
                                    required property bool isNew
                                    objectName: "tagChip"
                                    implicitWidth: chipRow.implicitWidth + 20
                                    implicitHeight: Math.max(26, chipRow.implicitHeight + 8)
                                    radius: height / 2
                                    // White at 7 % over the card, opaque.
                                    color: Qt.tint(surface.fill, Qt.rgba(1, 1, 1, 0.07))
                                    Row {
                                        id: chipRow
                                        anchors.centerIn: parent
                                        spacing: 5
                                        Text {
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: tag.text
                                            textFormat: Text.PlainText
                                            color: ShellPalette.bodyText
                                            font: ShellFont.font(12.5, Font.Medium)
                                        }
                                        // Worded only on a new tag: a hidden text is laid out all the same.
                                        Text {
                                            objectName: "newBadge"
                                            anchors.verticalCenter: parent.verticalCenter
                                            visible: tag.isNew
                                            textFormat: Text.PlainText
                                            text: tag.isNew ? qsTr("New") : ""
                                            color: ProfileColors.profileGreen
                                            font: ShellFont.font(10.5, Font.Medium)
                                        }
                                    }
                                }
                            }
                        }
                        Row {
                            visible: row.month.swatchCount > 0
                            Layout.alignment: Qt.AlignVCenter
                            spacing: -4
                            Repeater {
                                model: row.quiet || row.shed > 2 ? null : row.month.swatches
                                Rectangle {
                                    id: swatch
                                    required property string text
                                    required color // the row's `color`
                                    width: 20
                                    height: 20
                                    radius: 10
                                    border.width: 2
                                    border.color: ShellPalette.tilePanelFill
                                    HoverHandler {
                                        id: swatchHover
                                        onHoveredChanged: if (hovered) swatchTip.active = true
                                    }
                                    // Made on the first hover: a month makes its swatches
                                    // while the page scrolls, and most are never pointed at.
                                    Loader {
                                        id: swatchTip
                                        objectName: "swatchTooltipSlot"
                                        anchors.fill: parent
                                        active: false
                                        sourceComponent: Item {
                                            ShellTooltip {
                                                text: swatch.text
                                                isHovered: swatchHover.hovered
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                    Text {
                        objectName: "droppedLine"
                        visible: row.month.dropped !== ""
                        width: parent.width
                        topPadding: 2
                        text: VorlaTextRuns.styled([[qsTr("Less than the month before: "), ShellPalette.mutedText],
                                                    [row.month.dropped, ShellPalette.bodyText]])
                        textFormat: Text.StyledText
                        wrapMode: Text.Wrap
                        font: ShellFont.font(12.5)
                    }
                }

                Text {
                    objectName: "emptyMonthText"
                    visible: !row.quiet && row.month.emptyText !== ""
                    text: row.month.emptyText
                    textFormat: Text.PlainText
                    color: ShellPalette.mutedText
                    font: ShellFont.font(12.5)
                }
            }
        }
    }
}
