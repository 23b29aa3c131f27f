import QtQuick
import QtQuick.Templates as T
import Vorla.CaptureFlow
import Vorla.Capture
import Vorla.Core
import Vorla.Library
import Vorla.UiKit

// The token review editor, the capture panel's step while a design is in review: the
// preview, the form (name, note, the portfolio project or the collections, "Share publicly"),
// the token card (colours, style, category, tags) and, below the scrolling part, the footer.
// Its state lives in a TokenReviewModel. Return saves from anywhere in it (Shift+Return starts
// a new line in the note); the inline tag and category fields take their own Return. A field
// that takes the keyboard focus scrolls into view, clear of the footer.
FocusScope {
    id: root
    objectName: "tokenReviewView"

    required property CaptureManager captureManager
    property CaptureFlowModel flow
    property QtObject libraryStore
    property QtObject cloudSyncService
    // The shared portfolio service unless set.
    property PortfolioService portfolioService
    property bool showsScreenshot: true
    readonly property TokenReviewModel review: model

    implicitWidth: 380
    implicitHeight: 640

    TokenReviewModel {
        id: model
        captureManager: root.captureManager
        libraryStore: root.libraryStore
        cloudSyncService: root.cloudSyncService
        portfolioService: root.portfolioService
    }

    Component.onCompleted: {
        model.appear()
        root.forceActiveFocus()
    }

    Keys.onReturnPressed: event => root.returnPressed(event)
    Keys.onEnterPressed: event => root.returnPressed(event)

    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() { root.reveal(root.Window.activeFocusItem) }
    }
    // The editor grew around the focused field (a tag added, the Add button on a row of its
    // own): it shows whole again.
    Connections {
        target: content
        function onImplicitHeightChanged() {
            if (root.Window.activeFocusItem)
                Qt.callLater(root.reveal, root.Window.activeFocusItem)
        }
    }

    Flickable {
        id: scroller
        objectName: "reviewScroller"
        width: root.width
        height: root.height - footer.height
        contentWidth: width
        contentHeight: content.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        T.ScrollBar.vertical: T.ScrollBar {
            policy: scroller.contentHeight > scroller.height ? T.ScrollBar.AlwaysOn : T.ScrollBar.AlwaysOff
            padding: 2
            contentItem: Rectangle {
                implicitWidth: 6
                radius: 3
                color: ShellPalette.white12
            }
        }

        Column {
            id: content
            width: scroller.width
            topPadding: 16
            bottomPadding: 8

            // The preview: a click shows the image enlarged.
            T.AbstractButton {
                id: preview
                objectName: "reviewPreview"
                visible: root.showsScreenshot
                width: content.width
                height: visible ? previewImage.shownHeight : 0
                focusPolicy: Qt.StrongFocus
                hoverEnabled: true
                onClicked: model.toggleFullScreenshot()
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Enlarge image preview")

                contentItem: StepPreview {
                    id: previewImage
                    image: root.captureManager.screenshot
                    imageSize: root.flow ? root.flow.screenshotSize : Qt.size(0, 0)
                    maxImageHeight: 140
                    cornerRadius: 0
                    shadowOpacity: 0
                }

                ShellTooltip {
                    text: qsTr("Enlarge image preview")
                    isHovered: preview.hovered
                }
            }

            // The form.
            Column {
                id: form
                objectName: "reviewForm"
                x: 20
                width: content.width - 40
                topPadding: 16
                spacing: 16
                enabled: !model.isSaving
                opacity: enabled ? 1 : 0.6

                ReviewFieldBox {
                    width: form.width
                    label: qsTr("Name")

                    ShellTextField {
                        id: nameField
                        objectName: "nameField"
                        width: parent.width
                        placeholderText: qsTr("e.g. Login card")
                        placeholderTextColor: ShellPalette.tertiaryText
                        color: ShellPalette.white
                        font: ShellFont.font(14)
                        text: model.name
                        onTextEdited: model.name = text
                        Accessible.name: qsTr("Name")
                    }
                }

                ReviewFieldBox {
                    width: form.width
                    label: model.noteLabel
                    insetY: 4

                    Flickable {
                        id: noteScroller
                        width: parent.width
                        height: Math.min(64, Math.max(40, noteArea.implicitHeight))
                        contentWidth: width
                        contentHeight: noteArea.implicitHeight
                        boundsBehavior: Flickable.StopAtBounds
                        clip: true

                        ShellTextArea {
                            id: noteArea
                            objectName: "noteField"
                            width: noteScroller.width
                            topPadding: 3
                            placeholderText: model.notePlaceholder
                            placeholderTextColor: ShellPalette.tertiaryText
                            color: ShellPalette.white
                            font: ShellFont.font(13)
                            text: model.note
                            onTextChanged: if (text !== model.note) model.note = text
                            onCursorRectangleChanged: {
                                if (cursorRectangle.y < noteScroller.contentY)
                                    noteScroller.contentY = cursorRectangle.y
                                else if (cursorRectangle.y + cursorRectangle.height > noteScroller.contentY + noteScroller.height)
                                    noteScroller.contentY = cursorRectangle.y + cursorRectangle.height - noteScroller.height
                            }
                            Accessible.name: model.noteLabel
                            Keys.onReturnPressed: event => root.returnPressed(event)
                            Keys.onEnterPressed: event => root.returnPressed(event)
                            Keys.onTabPressed: event => root.moveFocus(noteArea, true, event)
                            Keys.onBacktabPressed: event => root.moveFocus(noteArea, false, event)
                        }
                    }
                }

                // Own work: the portfolio project.
                Column {
                    visible: model.isPortfolio
                    width: form.width
                    spacing: 4

                    ProjectPicker {
                        objectName: "reviewProjectPicker"
                        width: parent.width
                        enabled: model.projects.length > 0
                        projects: model.projects
                        selectedTitle: model.selectedProjectTitle
                        placeholder: qsTr("Choose a project")
                        systemImage: "rectangle.stack"
                        offersNewProject: false
                        onProjectChosen: id => model.selectPortfolioProject(id)
                    }
                    Text {
                        objectName: "projectsError"
                        visible: text !== ""
                        width: parent.width
                        textFormat: Text.PlainText
                        text: model.projectsError
                        color: ShellPalette.coral
                        font: ShellFont.font(10)
                        wrapMode: Text.Wrap
                    }
                }

                // Inspiration: the collections.
                ReviewFieldBox {
                    visible: !model.isPortfolio
                    width: form.width
                    label: qsTr("Collections")

                    T.AbstractButton {
                        id: collectionsButton
                        objectName: "collectionsRow"
                        width: parent.width
                        implicitHeight: summary.implicitHeight
                        focusPolicy: Qt.StrongFocus
                        onClicked: model.showCollectionPicker = true
                        Accessible.role: Accessible.Button
                        Accessible.name: qsTr("Collections")
                        Accessible.description: model.collectionsSummary

                        contentItem: Item {
                            Text {
                                id: summary
                                objectName: "collectionsSummary"
                                width: parent.width - 20
                                textFormat: Text.PlainText
                                text: model.collectionsSummary
                                color: ShellPalette.white
                                font: ShellFont.font(14)
                                elide: Text.ElideRight
                            }
                            ShellGlyph {
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                name: "chevron.right"
                                size: 11
                                weight: Font.DemiBold
                                color: ShellPalette.tertiaryText
                            }
                        }
                        background: Item {
                            ShellFocusRing {
                                shown: collectionsButton.visualFocus
                                cornerRadius: 6
                            }
                        }
                    }
                }

                Item {
                    width: form.width
                    height: Math.max(shareLabel.implicitHeight, shareSwitch.implicitHeight) + 8

                    Text {
                        id: shareLabel
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Share publicly")
                        color: ShellPalette.secondaryText
                        font: ShellFont.font(13)
                    }
                    ShellSwitch {
                        id: shareSwitch
                        objectName: "shareToggle"
                        compact: true
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        checked: model.isPublic
                        onToggled: model.isPublic = checked
                        Accessible.name: qsTr("Share publicly")
                    }
                }
            }

            // The token card.
            Item {
                width: content.width
                height: card.height + 16

                Rectangle {
                    id: card
                    objectName: "tokenCard"
                    x: 20
                    y: 16
                    width: parent.width - 40
                    height: sections.implicitHeight
                    radius: 10
                    color: ShellPalette.raisedSurface
                    enabled: !model.isSaving
                    opacity: enabled ? 1 : 0.6
                    clip: true

                    Column {
                        id: sections
                        width: card.width

                        ReviewColorsSection {
                            width: sections.width
                            review: model
                        }
                        Rectangle { width: sections.width; height: 1; color: ShellPalette.white6 }
                        ReviewStyleSection {
                            width: sections.width
                            review: model
                        }
                        Rectangle { width: sections.width; height: 1; color: ShellPalette.white6 }
                        ReviewCategorySection {
                            width: sections.width
                            review: model
                        }
                        Rectangle { width: sections.width; height: 1; color: ShellPalette.white6 }
                        ReviewTagsSection {
                            width: sections.width
                            review: model
                        }
                    }
                }
            }
        }
    }

    ReviewFooter {
        id: footer
        objectName: "reviewFooter"
        y: root.height - height
        width: root.width
        review: model
    }

    // The enlarged image, over the editor until a click elsewhere, Escape or the preview again.
    T.Popup {
        id: enlarged
        objectName: "enlargedPreview"
        parent: preview
        anchors.centerIn: T.Overlay.overlay
        visible: model.showFullScreenshot && root.showsScreenshot
        padding: 8
        implicitWidth: implicitContentWidth + leftPadding + rightPadding
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent
        onClosed: model.showFullScreenshot = false

        readonly property real limit: Math.min(500, (T.Overlay.overlay ? T.Overlay.overlay.width : 500) - 32)
        readonly property size shown: {
            const size = root.flow ? root.flow.screenshotSize : Qt.size(0, 0)
            if (size.width <= 0 || size.height <= 0)
                return Qt.size(0, 0)
            const scale = Math.min(limit / size.width, limit / size.height)
            return Qt.size(size.width * scale, size.height * scale)
        }

        contentItem: FrozenImage {
            objectName: "enlargedImage"
            implicitWidth: enlarged.shown.width
            implicitHeight: enlarged.shown.height
            fillMode: FrozenImage.Stretch
            image: root.captureManager.screenshot
        }

        background: Rectangle {
            radius: 10
            color: ShellPalette.overlayCardFill
            border.width: 1
            border.color: ShellPalette.overlayCardBorder
        }
    }

    ReviewCollectionsSheet {
        id: collectionsSheet
        review: model
        visible: model.showCollectionPicker
        onClosed: model.showCollectionPicker = false
    }

    // Scrolls the editor so that `item`, when it is in the scrolling part, shows whole with a
    // little room around it: with the whole of its section of the token card (the tags with
    // their Add button) where that fits. The positioners above it are laid out first: a field
    // that has just appeared (the new tag's) has no place of its own until then.
    function reveal(item) {
        let inside = false
        let section = null
        for (let up = item; up && !inside; up = up.parent) {
            inside = up === content
            if (up.parent === sections)
                section = up
        }
        if (!inside)
            return
        for (let up = item.parent; up && up !== scroller.contentItem; up = up.parent)
            up.ensurePolished()
        const margin = 12
        const shown = section && section.height + 2 * margin <= scroller.height ? section : item
        const area = shown.mapToItem(content, 0, 0, shown.width, shown.height)
        const bottomMost = Math.max(0, content.implicitHeight - scroller.height)
        if (area.y - margin < scroller.contentY)
            scroller.contentY = Math.max(0, area.y - margin)
        else if (area.y + area.height + margin > scroller.contentY + scroller.height)
            scroller.contentY = Math.min(bottomMost, area.y + area.height + margin - scroller.height)
    }

    function returnPressed(event) {
        if (event.modifiers & Qt.ShiftModifier) {
            event.accepted = false
            return
        }
        event.accepted = true
        model.save()
    }

    function moveFocus(from, forward, event) {
        event.accepted = true
        const next = from.nextItemInFocusChain(forward)
        if (next)
            next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }
}
