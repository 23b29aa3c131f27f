import QtQuick
import QtQuick.Controls.Basic as Basic
import Vorla.Core
import Vorla.Reference
import Vorla.ReferenceUi
import Vorla.UiKit

// The reference page's left column: the author with the follow button, then the design's
// breakdown, note, palette and collections (the three folding sections open one at a time),
// its details and the designs to explore next.
Item {
    id: root

    property ReferenceStore store
    property bool showsAllRelated: false
    property bool showsSavers: false
    readonly property alias model: contextModel
    readonly property alias copier: copyHex

    onShowsAllRelatedChanged: showsAllRelated ? relatedSheet.open() : relatedSheet.close()

    ReferenceContextModel {
        id: contextModel
        store: root.store
    }
    CopyHexController { id: copyHex }

    Item {
        id: header
        objectName: "contextHeader"
        width: root.width
        height: 72

        Row {
            objectName: "authorPlaceholder"
            x: 20
            anchors.verticalCenter: parent.verticalCenter
            visible: !contextModel.hasAuthor && !contextModel.authorIsPrivate
            spacing: 10
            Rectangle { width: 32; height: 32; radius: 16; color: "#262626" }
            Rectangle { anchors.verticalCenter: parent.verticalCenter; width: 110; height: 12; radius: 4; color: "#262626" }
        }
        ReferenceAuthorButton {
            objectName: "authorButton"
            x: 20
            width: Math.min(implicitWidth, (privateNote.visible ? privateNote.x : followButton.x) - 8 - x)
            anchors.verticalCenter: parent.verticalCenter
            visible: contextModel.hasAuthor || contextModel.authorIsPrivate
            model: contextModel
        }
        // Why a private profile has no follow button.
        Text {
            id: privateNote
            objectName: "privateProfileNote"
            x: root.width - 20 - width
            anchors.verticalCenter: parent.verticalCenter
            visible: text !== ""
            textFormat: Text.PlainText
            text: contextModel.followNote
            color: "#888888"
            font: ShellFont.font(12)

            HoverHandler { id: privateNoteHover }
            ShellTooltip {
                text: contextModel.followNoteHelp
                isHovered: privateNoteHover.hovered
            }
        }
        ShellPillButton {
            id: followButton
            objectName: "followButton"
            x: root.width - 20 - width
            anchors.verticalCenter: parent.verticalCenter
            visible: contextModel.showsFollow
            filled: false
            text: contextModel.followTitle
            onClicked: contextModel.toggleFollow()
        }
    }
    Rectangle {
        id: headerLine
        y: header.height
        width: root.width
        height: 1
        color: "#282828"
    }

    Flickable {
        id: scroller
        objectName: "contextScroller"
        y: headerLine.y + 1
        width: root.width
        height: root.height - y
        contentHeight: sections.implicitHeight + 34
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: sections
            x: 20
            y: 10
            width: scroller.width - 40

            ReferenceSectionHeader {
                objectName: "breakdownHeader"
                width: sections.width
                symbol: "text.magnifyingglass"
                title: "Design breakdown"
                open: contextModel.openSection === ReferenceContextModel.Section.Breakdown
                onClicked: contextModel.toggleSection(ReferenceContextModel.Section.Breakdown)
            }
            ReferenceFoldingPart {
                objectName: "breakdownPart"
                width: sections.width
                shown: contextModel.openSection === ReferenceContextModel.Section.Breakdown
                bottomPadding: 12
                ReferenceBreakdown {
                    objectName: "breakdown"
                    width: sections.width
                    store: root.store
                    model: contextModel
                }
            }

            TextEdit {
                objectName: "designNote"
                width: sections.width
                visible: contextModel.note !== ""
                height: visible ? implicitHeight + 10 : 0
                text: contextModel.note
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                font: ShellFont.font(13)
                color: "#d8d8d8"
                selectionColor: "#4587ec"
            }

            ReferencePaletteSection {
                width: sections.width
                visible: contextModel.palette.length > 0
                model: contextModel
                copier: copyHex
            }

            ReferenceCollectionsSection {
                width: sections.width
                visible: root.store !== null && root.store.related.collectionsTotal >= 1
                model: contextModel
            }

            ReferenceDetailsSection {
                width: sections.width
                model: contextModel
                showsSavers: root.showsSavers
                onSaversRequested: if (contextModel.canShowSavers()) root.showsSavers = true
                onSaversDismissed: root.showsSavers = false
            }

            ReferenceKeepExploring {
                width: sections.width
                visible: contextModel.showsKeepExploring
                model: contextModel
                onMoreRequested: root.showsAllRelated = true
            }
        }
    }

    ReferenceRelatedSheet {
        id: relatedSheet
        objectName: "relatedSheet"
        model: contextModel
        onClosed: root.showsAllRelated = false
        onChosen: (key, index) => {
            root.showsAllRelated = false
            contextModel.openSheetItem(key, index)
        }
    }
}
