import QtQuick
import QtQuick.Controls
import Vorla.UiKit
import Vorla.Judgment
import Vorla.JudgmentUi

// The screen that closes a judgment: the design with its verdict beside the AI's reading
// (headline, tags, critique, summary, coaching line), whether the judgment stays in the
// archive, the design that comes next, and three ways on.
Rectangle {
    id: root

    required property JudgmentStore store
    property bool showDetail: false

    signal done()

    color: ShellPalette.pageBackground
    focus: true
    Keys.onEscapePressed: root.done()

    JudgmentCompletionPresenter {
        id: presenter
        store: root.store
    }

    Shortcut {
        sequences: ["Ctrl+Return", "Ctrl+Enter"]
        enabled: presenter.hasNextDesign
        onActivated: root.store.requestNext()
    }

    component Card: Rectangle {
        id: card
        property string title
        default property alias body: cardBody.data
        width: parent.width
        height: cardColumn.height + 40
        radius: 16
        color: Qt.rgba(1, 1, 1, 0.04)
        Column {
            id: cardColumn
            x: 20
            y: 20
            width: card.width - 40
            spacing: 12
            Text {
                textFormat: Text.PlainText
                text: card.title
                color: ShellPalette.titleText
                font: ShellFont.font(13, Font.DemiBold)
            }
            Column {
                id: cardBody
                width: parent.width
                spacing: 8
            }
        }
    }

    Flickable {
        id: scroller
        anchors.top: parent.top
        anchors.bottom: footerRule.top
        width: parent.width
        contentHeight: content.height + 72
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }

        Column {
            id: content
            width: Math.min(780, scroller.width - 80)
            x: (scroller.width - width) / 2
            y: 36
            spacing: 20

            Row {
                width: parent.width
                spacing: 26

                StorageAsyncImage {
                    id: designImage
                    objectName: "judgmentCompletionImage"
                    width: 170
                    height: 220
                    cornerRadius: 14
                    url: presenter.imageURL
                    maxPixelSize: 700
                    fillMode: StorageAsyncImage.PreserveAspectCropTop

                    Rectangle {
                        anchors.fill: parent
                        radius: 14
                        color: ShellPalette.imagePlaceholder
                        visible: designImage.phase !== StorageAsyncImage.Success
                        z: -1
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 14
                        color: "transparent"
                        border.width: 1
                        border.color: Qt.rgba(1, 1, 1, 0.08)
                    }
                    Rectangle {
                        objectName: "judgmentCompletionVerdict"
                        visible: presenter.verdictLabel.length > 0
                        x: 9
                        y: parent.height - height - 9
                        width: badgeRow.width + 18
                        height: 24
                        radius: 12
                        color: Qt.rgba(0, 0, 0, 0.72)
                        Row {
                            id: badgeRow
                            anchors.centerIn: parent
                            spacing: 4
                            ShellGlyph { name: presenter.verdictSymbol; size: 11; color: "white" }
                            Text {
                                textFormat: Text.PlainText
                                text: presenter.verdictLabel
                                color: "white"
                                font: ShellFont.font(11.5, Font.DemiBold)
                            }
                        }
                    }
                }

                Column {
                    width: parent.width - 170 - 26
                    spacing: 12

                    Row {
                        spacing: 5
                        ShellGlyph { name: "checkmark.circle.fill"; size: 12.5; color: Qt.rgba(0.2, 0.78, 0.35, 1) }
                        Text {
                            text: "Saved to your vorla"
                            color: Qt.rgba(0.2, 0.78, 0.35, 1)
                            font: ShellFont.font(12.5, Font.DemiBold)
                        }
                    }
                    TextEdit {
                        objectName: "judgmentCompletionHeadline"
                        width: parent.width
                        text: presenter.headline
                        readOnly: true
                        selectByMouse: true
                        wrapMode: Text.Wrap
                        color: ShellPalette.titleText
                        font: ShellFont.font(26, Font.DemiBold, -0.3)
                    }
                    Text {
                        objectName: "judgmentCompletionDesign"
                        width: parent.width
                        textFormat: Text.PlainText
                        text: presenter.designName
                        elide: Text.ElideRight
                        color: ShellPalette.secondaryText
                        font: ShellFont.font(13)
                    }
                    Flow {
                        width: parent.width
                        spacing: 6
                        visible: presenter.tags.length > 0
                        Repeater {
                            model: presenter.tags
                            Rectangle {
                                required property string modelData
                                width: tagText.implicitWidth + 20
                                height: 24
                                radius: 12
                                color: Qt.rgba(1, 1, 1, 0.07)
                                Text {
                                    id: tagText
                                    anchors.centerIn: parent
                                    textFormat: Text.PlainText
                                    text: modelData
                                    color: ShellPalette.bodyText
                                    font: ShellFont.font(11.5, Font.Medium)
                                }
                            }
                        }
                    }
                }
            }

            Card {
                objectName: "judgmentCompletionRead"
                title: "Your read"
                visible: presenter.critiqueRows.length > 0
                Repeater {
                    model: presenter.critiqueRows
                    Row {
                        required property var modelData
                        width: parent.width
                        spacing: 12
                        ShellGlyph {
                            width: 18
                            y: 1
                            name: modelData.symbol
                            size: 13
                            color: ShellPalette.accent
                        }
                        Column {
                            width: parent.width - 30
                            spacing: 3
                            Text {
                                textFormat: Text.PlainText
                                text: modelData.label.toUpperCase()
                                color: ShellPalette.secondaryText
                                font: ShellFont.font(10.5, Font.DemiBold, 0.6)
                            }
                            Text {
                                width: parent.width
                                textFormat: Text.PlainText
                                text: modelData.text
                                wrapMode: Text.Wrap
                                color: ShellPalette.bodyText
                                font: ShellFont.font(14)
                            }
                        }
                    }
                }
            }

            Card {
                objectName: "judgmentCompletionSummary"
                title: "What you noticed"
                visible: presenter.summaryIsList || presenter.summaryParagraph.length > 0
                Repeater {
                    model: presenter.summaryIsList ? presenter.summaryItems : []
                    Row {
                        required property string modelData
                        width: parent.width
                        spacing: 10
                        Rectangle { y: 7; width: 4; height: 4; radius: 2; color: ShellPalette.mutedText }
                        TextEdit {
                            width: parent.width - 14
                            text: modelData
                            readOnly: true
                            selectByMouse: true
                            wrapMode: Text.Wrap
                            color: ShellPalette.bodyText
                            font: ShellFont.font(14)
                        }
                    }
                }
                TextEdit {
                    objectName: "judgmentCompletionSummaryText"
                    width: parent.width
                    visible: !presenter.summaryIsList
                    text: presenter.summaryParagraph
                    readOnly: true
                    selectByMouse: true
                    wrapMode: Text.Wrap
                    color: ShellPalette.bodyText
                    font: ShellFont.font(14)
                }
            }

            Card {
                title: "For your next read"
                visible: presenter.coachingLine.length > 0
                Text {
                    objectName: "judgmentCompletionCoaching"
                    width: parent.width
                    textFormat: Text.PlainText
                    text: presenter.coachingLine
                    wrapMode: Text.Wrap
                    color: ShellPalette.bodyText
                    font: ShellFont.font(14)
                }
            }

            Text {
                objectName: "judgmentCompletionArchive"
                width: parent.width
                textFormat: Text.PlainText
                text: presenter.archiveNote
                wrapMode: Text.Wrap
                color: ShellPalette.secondaryText
                font: ShellFont.font(12)
            }
        }
    }

    Rectangle { id: footerRule; anchors.bottom: footer.top; width: parent.width; height: 1; color: ShellPalette.ruleLine }

    Item {
        id: footer
        anchors.bottom: parent.bottom
        width: parent.width
        height: 32 + 50

        Row {
            x: 24
            anchors.verticalCenter: parent.verticalCenter
            spacing: 14
            visible: presenter.hasNextDesign

            StorageAsyncImage {
                width: 40
                height: 50
                cornerRadius: 8
                url: presenter.nextDesignImageURL
                maxPixelSize: 200
                fillMode: StorageAsyncImage.PreserveAspectCropTop
                Rectangle { anchors.fill: parent; radius: 8; color: ShellPalette.imagePlaceholder; z: -1 }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    text: "Up next"
                    color: ShellPalette.secondaryText
                    font: ShellFont.font(11, Font.DemiBold)
                }
                Text {
                    objectName: "judgmentCompletionNext"
                    textFormat: Text.PlainText
                    text: presenter.nextDesignName
                    elide: Text.ElideRight
                    width: Math.min(implicitWidth, 260)
                    color: ShellPalette.titleText
                    font: ShellFont.font(13, Font.DemiBold)
                }
            }
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            spacing: 14
            ShellButton {
                objectName: "judgmentReviewResponses"
                text: "Review responses"
                onClicked: root.showDetail = true
            }
            ShellButton {
                objectName: "judgmentCompletionDone"
                text: "Done"
                onClicked: root.done()
            }
            ShellButton {
                objectName: "judgmentStartNext"
                visible: presenter.hasNextDesign
                kind: ShellButtonStyle.Primary
                text: "Start next"
                help: "Start the next judgment (Ctrl+Return)"
                onClicked: root.store.requestNext()
            }
        }
    }

    Loader {
        active: root.showDetail
        sourceComponent: JudgmentDetailView {
            store: root.store
            recordID: presenter.recordID
            onDismissed: root.showDetail = false
        }
        onLoaded: item.open()
    }
}
