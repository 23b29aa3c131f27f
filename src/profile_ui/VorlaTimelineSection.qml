import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit
import Vorla.ProfileUi

// "How your vorla has changed": the profile's history as a rail of months, newest on top, the
// newest four until "Show N earlier months" reveals the rest. Draws nothing, header included,
// for a history without months. Given the page's scroller, a month is made only while it is
// within a screen of the visible band (and keeps its place, at its last drawn height, while
// it is not): a long history scrolls without every month's pictures in the scene. A month is
// made or let go just after its nearness changes, never inside that change: making or letting
// go of it moves the rows and the page, and so the band it is measured against. For the same
// reason a month counts as near only once every month above it has its own height.
Column {
    id: section

    // A VorlaHistory.
    property var history
    property bool expanded: false
    // The page's scroller; none: every month is made.
    property Flickable viewport
    // The scroller's visible band in the month list's coordinates.
    readonly property real bandTop: viewport ? viewport.contentY - monthList.mapToItem(viewport.contentItem, 0, 0).y
                                             : -Infinity
    readonly property real bandBottom: viewport ? bandTop + viewport.height : Infinity
    readonly property real bandMargin: viewport ? viewport.height : 0

    readonly property alias model: timelineModel

    visible: timelineModel.shown
    spacing: 0

    VorlaTimelineModel {
        id: timelineModel
        history: section.history
        expanded: section.expanded
        quoteColor: ShellPalette.bodyText
        dateColor: ShellPalette.mutedText
    }

    VorlaSectionHeader {
        width: section.width
        title: qsTr("How your vorla has changed")
        description: timelineModel.sinceLine
    }

    Item {
        id: monthList
        objectName: "monthList"
        width: section.width
        height: monthColumn.height

        // The rail behind the dots.
        Rectangle {
            objectName: "rail"
            x: 5
            y: 12
            width: 1
            height: Math.max(0, parent.height - 24)
            color: ShellPalette.ruleLine
        }

        // The months one below the other. Each row places itself under the one before, so it
        // knows its place as soon as it is made (a Column would place it a frame later, and
        // every new row would first count as on screen).
        Item {
            id: monthColumn
            width: parent.width
            height: rows.count > 0 && rows.itemAt(rows.count - 1)
                    ? rows.itemAt(rows.count - 1).y + rows.itemAt(rows.count - 1).height : 0

            Repeater {
                id: rows
                model: timelineModel.monthRows

                Item {
                    id: slot
                    required property VorlaTimelineMonthRow modelData
                    required property int index
                    readonly property Item previous: index > 0 ? rows.itemAt(index - 1) : null

                    // The height the month had when it was last drawn; a guess before that.
                    property real knownHeight: modelData.quiet ? 35 : 320
                    // Whether the month's rows have been laid out since it was made. Until then
                    // its height is that of the rows placed so far, its header alone at first:
                    // a place that shrank to it would draw the months below into the band, to
                    // be made for nothing and let go again once this month had its height.
                    property bool laidOut: false
                    // Being made, or made and not yet laid out: its height is not yet its own.
                    readonly property bool settling: monthLoader.active && !(monthLoader.item && laidOut)
                    // A month above is settling: this one's place may yet be pushed down.
                    readonly property bool heldBack: previous !== null && (previous.settling || previous.heldBack)
                    // Within the band around the view, in a place no month above will move.
                    readonly property bool near: !section.viewport
                                                 || (y + height >= section.bandTop - section.bandMargin
                                                     && y <= section.bandBottom + section.bandMargin && !heldBack)
                    // The month is being let go: hidden, and taken apart a part a frame.
                    property bool leaving: false

                    y: previous ? previous.y + previous.height : 0
                    width: monthColumn.width
                    height: monthLoader.item && (laidOut || !section.viewport) && !leaving
                            ? monthLoader.item.implicitHeight : knownHeight
                    onNearChanged: nearnessChanged.restart()
                    Component.onCompleted: monthLoader.active = near

                    // Lives and dies with the row, so a change never reaches a row that is gone.
                    // A month still being made (between frames) is let go once it is whole:
                    // letting go of it midway would leave its inner rows half made. A whole
                    // month is let go in parts, one a frame (see `takingApart`): deleting all
                    // of it at once takes a frame's time of its own.
                    Timer {
                        id: nearnessChanged
                        interval: 0
                        onTriggered: {
                            if (slot.near) {
                                if (slot.leaving)
                                    slot.stay()
                                monthLoader.active = true
                            } else if (monthLoader.status === Loader.Ready && !slot.leaving) {
                                slot.knownHeight = slot.height
                                slot.leaving = true
                                takingApart.start()
                            } else if (monthLoader.status !== Loader.Loading && !slot.leaving) {
                                monthLoader.active = false
                            }
                        }
                    }

                    // Near again while being let go: shown again as it is, or made anew once
                    // a part of it has gone.
                    function stay() {
                        leaving = false
                        if (monthLoader.item && monthLoader.item.shed > 0)
                            monthLoader.active = false
                    }

                    // Lets go of the next part of the month, the last with the month itself.
                    function takeApart() {
                        if (!monthLoader.item || !monthLoader.item.shedPart()) {
                            monthLoader.active = false
                            leaving = false
                        }
                    }

                    Loader {
                        id: monthLoader
                        objectName: "monthLoader"
                        width: parent.width
                        visible: !slot.leaving
                        active: false
                        asynchronous: section.viewport !== null
                        onLoaded: if (!slot.near) nearnessChanged.restart()
                        onItemChanged: slot.laidOut = false
                        sourceComponent: VorlaTimelineMonth {
                            month: slot.modelData
                            // A month being let go loses its rows first: its last whole height stays.
                            onImplicitHeightChanged: if (slot.laidOut && !slot.leaving) slot.knownHeight = implicitHeight
                        }
                    }

                    // A made month's rows are laid out in the polish of the next frame, which
                    // is over when the window has stepped its animations.
                    Connections {
                        target: monthLoader.item && !slot.laidOut ? slot.Window.window : null
                        function onAfterAnimating() { slot.laidOut = true }
                    }
                }
            }
        }
    }

    // Takes the months being let go apart, a part each frame.
    Timer {
        id: takingApart
        interval: 16
        repeat: true
        onTriggered: {
            for (let i = 0; i < rows.count; ++i) {
                const slot = rows.itemAt(i)
                if (slot && slot.leaving) {
                    slot.takeApart()
                    return
                }
            }
            stop()
        }
    }

    T.AbstractButton {
        id: earlier
        objectName: "showEarlierButton"
        x: 24
        visible: timelineModel.showsEarlierButton
        implicitHeight: Math.max(30, earlierRow.implicitHeight + 8)
        implicitWidth: earlierRow.implicitWidth
        hoverEnabled: true
        padding: 0
        Accessible.name: timelineModel.earlierText
        onClicked: section.expanded = true

        contentItem: Item {
            Row {
                id: earlierRow
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4

                Text {
                    objectName: "showEarlierText"
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: timelineModel.earlierText
                    color: earlier.hovered ? ShellPalette.bodyText : ShellPalette.mutedText
                    font: ShellFont.font(12.5, Font.Medium)
                }
                ShellGlyph {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron.down"
                    size: 9.5
                    weight: Font.DemiBold
                    color: ShellPalette.mutedText
                }
            }
        }
    }
}
