import QtQuick
import QtQuick.Controls
import Vorla.Reference
import Vorla.UiKit

// Every note the signed-in user has written, one card per design, the most recently annotated
// first: search over names and notes, open a design on its annotations, copy the prompt that
// points an AI tool at it. The notes are read again each time the page comes into view.
Rectangle {
    id: page

    // The signed-in user's username; empty while it is not loaded.
    property string username
    // The page's model: one of its own on the application's services unless handed one.
    property AnnotationsPageModel pageModel

    color: "#181818"

    Component {
        id: ownModel
        AnnotationsPageModel {}
    }
    Binding {
        target: page.pageModel
        property: "username"
        value: page.username
        when: page.pageModel !== null && page.username !== ""
    }
    Component.onCompleted: {
        if (!pageModel)
            pageModel = ownModel.createObject(page)
        pageModel.startLoad()
    }
    onVisibleChanged: if (visible && pageModel) pageModel.startLoad()

    // Columns of 290 to 420, 26 apart, within at most 1180 of width.
    readonly property real contentWidth: Math.min(1180, width - 80)
    readonly property int columns: Math.max(1, Math.floor((contentWidth + 26) / (290 + 26)))
    // Whole pixels, as are the margins, so that the cards sit on whole pixels (see the header).
    readonly property real cellWidth: Math.floor(Math.min(420, (contentWidth - (columns - 1) * 26) / columns))

    Loader {
        anchors.fill: parent
        active: page.pageModel !== null
        sourceComponent: listView
    }
    Component {
        id: listView
        Item {
            // The page's head: where the list keeps room for it (its header), moving with it. It is
            // out of the list because a list gives the keyboard to its current row whenever its
            // rows change, and would take it from the search field as a search narrows the cards.
            Column {
                id: intro
                // Over the list, which comes after it so that the search field is first in the
                // order of the keyboard.
                z: 1
                x: rows.leftMargin
                y: (rows.headerItem ? rows.headerItem.y : 0) - rows.contentY
                width: page.contentWidth
                // Whole pixels tall, so that the rows below it sit on whole pixels.
                height: Math.ceil(implicitHeight)
                ShellPageIntro {
                    objectName: "annotationsIntro"
                    width: parent.width
                    title: "Annotations"
                    description: page.pageModel.noteCount > 0 ? page.pageModel.headline : ""
                    actions: ShellSearchField {
                        objectName: "annotationsSearch"
                        visible: page.pageModel.hasDesigns
                        width: 240
                        placeholder: "Search notes"
                        text: page.pageModel.query
                        onTextChanged: page.pageModel.query = text
                    }
                }
                Text {
                    objectName: "loadFailedLine"
                    visible: page.pageModel.loadFailed
                    width: parent.width
                    bottomPadding: 16
                    text: "Your annotations didn’t load. Your notes are still saved."
                    color: "#ff8a80"
                    font: ShellFont.font(12.5)
                    wrapMode: Text.Wrap
                }
                Item {
                    visible: !page.pageModel.loaded
                    width: parent.width
                    height: 200
                    BusyIndicator { anchors.centerIn: parent; running: parent.visible; width: 24; height: 24 }
                }
                ShellEmptyState {
                    objectName: "noAnnotations"
                    visible: page.pageModel.loaded && !page.pageModel.hasDesigns && !page.pageModel.loadFailed
                    width: parent.width
                    icon: "mappin.and.ellipse"
                    title: "No annotations yet"
                    message: "Open a design you’ve saved, pin a detail you love, and say why. It’s the strongest signal in your profile."
                    actions: ShellButton {
                        objectName: "goToSavesButton"
                        text: "Go to your saves"
                        kind: ShellButtonStyle.Primary
                        onClicked: page.pageModel.goToSaves()
                    }
                }
                ShellEmptyState {
                    objectName: "noMatches"
                    visible: page.pageModel.hasDesigns && !page.pageModel.hasMatches
                    width: parent.width
                    icon: "magnifyingglass"
                    title: "No matching notes"
                    message: page.pageModel.noMatchText
                    actions: ShellButton {
                        objectName: "showAllButton"
                        text: "Show all annotations"
                        kind: ShellButtonStyle.Secondary
                        onClicked: page.pageModel.clearQuery()
                    }
                }
            }

            // The cards in rows of `columns`, built as they scroll into view; a row is as tall as
            // its tallest card, with 44 between rows.
            ListView {
                id: rows
                objectName: "annotationsGrid"
                anchors.fill: parent
                leftMargin: Math.floor((page.width - page.contentWidth) / 2)
                rightMargin: leftMargin
                topMargin: 34
                bottomMargin: 64
                spacing: 44
                reuseItems: true
                // Scrolled by whole pixels: the software renderer draws a picture off the pixel
                // grid by filtering each of its pixels, on threads the frame then waits for.
                pixelAligned: true
                boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
                model: page.pageModel.loaded && page.pageModel.hasMatches ? Math.ceil(page.pageModel.cards.count / page.columns) : 0
                ScrollBar.vertical: ScrollBar {}

                header: Item {
                    width: page.contentWidth
                    height: intro.height
                }

                footer: Item {
                    width: page.contentWidth
                    height: limitLine.visible ? limitLine.height + 24 : 0
                    Text {
                        id: limitLine
                        objectName: "limitLine"
                        visible: page.pageModel.showsLimitLine && page.pageModel.hasMatches
                        y: 24
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        textFormat: Text.PlainText
                        text: page.pageModel.limitLine
                        color: "#888888"
                        font: ShellFont.font(12.5)
                    }
                }

                // Whether rows made from now on make their cards between frames: once the first
                // screen of cards has been drawn (a page whose notes come later shows them whole
                // too).
                property bool cardsBetweenFrames: false

                Connections {
                    target: rows.Window.window
                    enabled: !rows.cardsBetweenFrames && rows.visible && rows.count > 0
                    // Emitted on this thread with each frame, after the polish that lays the rows
                    // out.
                    function onAfterAnimating() { rows.cardsBetweenFrames = true }
                }

                // The rows of the first screen come with their cards. A row made later (scrolled
                // to, or made ahead of the scroll) makes its cards one by one between frames and
                // shows them once all are made: a Repeater in a view's row makes all of its items
                // in the step that makes the row, and three cards took longer than a frame. Until
                // then the row is as tall as a row of cards of one short note.
                delegate: Item {
                    id: row
                    required property int index
                    width: page.contentWidth
                    height: cards.item ? cards.item.implicitHeight : Math.round(page.cellWidth * 3 / 4) + 104

                    Loader {
                        id: cards
                        objectName: "rowCards"
                        asynchronous: rows.cardsBetweenFrames
                        // A card being made is in the row before its bindings have run.
                        visible: status === Loader.Ready
                        sourceComponent: Row {
                            spacing: 26

                            Repeater {
                                model: page.columns
                                delegate: AnnotationCard {
                                    id: cell
                                    required property int index
                                    readonly property int cardIndex: row.index * page.columns + index
                                    visible: cardIndex < page.pageModel.cards.count
                                    width: page.cellWidth
                                    designID: fields.designID
                                    name: fields.name
                                    subtitle: fields.subtitle
                                    available: fields.available
                                    imageURL: fields.imageURL
                                    notes: fields.notes
                                    pins: fields.pins
                                    copied: designID !== "" && page.pageModel.copiedID === designID
                                    onOpen: page.pageModel.open(designID)
                                    onCopyPrompt: page.pageModel.copyPrompt(designID)
                                    onKeyboardFocused: rows.positionViewAtIndex(row.index, ListView.Contain)

                                    // The card's design, read in C++ as the card is handed another
                                    // one.
                                    AnnotationCardFields {
                                        id: fields
                                        list: page.pageModel.cards
                                        index: cell.cardIndex
                                        card: cell
                                        // A row's cards one a frame, out of sight.
                                        stagger: cell.index
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
