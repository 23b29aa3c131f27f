import QtQuick
import QtQuick.Controls
import Vorla.Core
import Vorla.UiKit
import Vorla.StepControls
import Vorla.Judgment
import Vorla.JudgmentUi

// The screen on which one design is judged: the completion screen once the store holds a
// completed judgment, otherwise the header, the canvas and the writing column that walks
// through the four prompts, their follow-ups and the verdict. Every action calls the store;
// confirmations are asked on `alerts`.
Rectangle {
    id: root

    required property JudgmentStore store
    property AlertPresenter alerts
    property bool pinning: false

    color: ShellPalette.pageBackground

    JudgmentWorkspacePresenter {
        id: frame
        store: root.store
        imageReady: canvas.ready
    }
    JudgmentEditorModel {
        id: editorModel
        store: root.store
        pointing: root.pinning
    }

    // A new draft, step or follow-up leaves pointing mode and puts the caret back.
    readonly property string position: root.store.draft.id + "/" + frame.step + "/" + frame.isFollowupPending
    onPositionChanged: {
        root.pinning = false
        Qt.callLater(root.focusEditor)
    }
    function focusEditor() {
        if (!working.visible)
            return
        const field = root.findEditor()
        if (field)
            field.forceActiveFocus()
    }
    function findEditor() {
        return sectionLoader.item ? sectionLoader.item.editorField : null
    }
    function primary() {
        if (!frame.primaryEnabled)
            return
        if (frame.isFollowupPending)
            root.store.requestResolveFollowup()
        else if (frame.step > 3)
            root.store.requestFinish()
        else
            root.store.requestSaveAnswer()
    }

    Keys.onEscapePressed: root.pinning = false
    Shortcut {
        sequences: ["Ctrl+Return", "Ctrl+Enter"]
        enabled: !root.store.hasCompletion && root.store.hasDraft
        onActivated: root.primary()
    }
    Component.onCompleted: Qt.callLater(root.focusEditor)

    // The completion screen takes the keys (Esc, Ctrl+Return) from the editor it replaces.
    Loader {
        anchors.fill: parent
        active: root.store.hasCompletion
        sourceComponent: JudgmentCompletionView {
            store: root.store
            onDone: root.store.closeWorkspace()
        }
        onLoaded: item.forceActiveFocus()
    }

    Item {
        id: working
        anchors.fill: parent
        visible: !root.store.hasCompletion && root.store.hasDraft

        // Header
        Item {
            id: header
            width: parent.width
            height: 36 + 36

            Column {
                x: 28
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                width: parent.width - 28 - actions.width - 46
                Text {
                    objectName: "judgmentDesignName"
                    width: parent.width
                    textFormat: Text.PlainText
                    text: frame.designName
                    color: ShellPalette.titleText
                    font: ShellFont.font(16, Font.DemiBold)
                    elide: Text.ElideRight
                }
                Text {
                    text: "Design judgment"
                    color: ShellPalette.secondaryText
                    font: ShellFont.font(11)
                }
            }

            Row {
                id: actions
                anchors.right: parent.right
                anchors.rightMargin: 28
                anchors.verticalCenter: parent.verticalCenter
                spacing: 18

                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 5
                    ShellGlyph {
                        anchors.verticalCenter: parent.verticalCenter
                        name: frame.saveStatusSymbol
                        size: 11
                        color: ShellPalette.secondaryText
                    }
                    Text {
                        objectName: "judgmentSaveStatus"
                        textFormat: Text.PlainText
                        text: frame.saveStatusText
                        color: ShellPalette.secondaryText
                        font: ShellFont.font(11)
                    }
                }
                ShellButton {
                    objectName: "judgmentSkipDesign"
                    text: "Skip design"
                    systemImage: "forward.end"
                    enabled: frame.skipDesignEnabled
                    onClicked: frame.skipDesign(root.alerts)
                }
                ShellButton {
                    objectName: "judgmentShowHistory"
                    text: "History"
                    systemImage: "clock.arrow.circlepath"
                    enabled: !root.store.isWorking
                    onClicked: frame.showHistory()
                }
                ShellIconButton {
                    objectName: "judgmentOptions"
                    systemImage: "ellipsis"
                    help: "Judgment options"
                    isEnabled: !root.store.isWorking
                    onClicked: optionsMenu.open()

                    ShellMenu {
                        id: optionsMenu
                        y: parent.height
                        ShellMenuItem {
                            text: "Discard judgment…"
                            onTriggered: frame.discardDraft(root.alerts)
                        }
                    }
                }
            }
        }
        Rectangle { id: headerRule; anchors.top: header.bottom; width: parent.width; height: 1; color: ShellPalette.ruleLine }

        Item {
            id: body
            anchors.top: headerRule.bottom
            anchors.bottom: parent.bottom
            width: parent.width

            readonly property bool sideBySide: frame.isSideBySide(width)
            readonly property real writingWidth: sideBySide ? frame.writingColumnWidth(width) : width
            readonly property real canvasHeight: sideBySide ? height : frame.stackedCanvasHeight(height)

            Column {
                id: canvasColumn
                width: body.sideBySide ? body.width - body.writingWidth - 1 : body.width
                height: body.canvasHeight

                JudgmentCanvas {
                    id: canvas
                    objectName: "judgmentCanvas"
                    width: parent.width
                    height: parent.height - (pointingBar.visible ? pointingBar.height : 0)
                    designID: root.store.draft.designID
                    screenshotPath: root.store.draft.screenshotPath
                    category: frame.designCategory
                    pins: frame.step <= 3 ? editorModel.chips : []
                    pinning: root.pinning && !root.store.isWorking && !root.store.draft.isSubmitted
                    onPinned: (x, y) => { editorModel.placePin(x, y); root.pinning = false }
                    onRemoved: pinID => editorModel.removePin(pinID)
                }

                Item {
                    id: pointingBar
                    width: parent.width
                    height: visible ? pointingRow.height + 22 : 0
                    visible: frame.pointingBarShown

                    Row {
                        id: pointingRow
                        x: 24
                        width: parent.width - 48
                        spacing: 10
                        ShellButton {
                            id: pointButton
                            objectName: "judgmentPointButton"
                            text: editorModel.pointingButtonText
                            systemImage: "scope"
                            kind: root.pinning ? ShellButtonStyle.Primary : ShellButtonStyle.Secondary
                            enabled: frame.pointingEnabled
                            onClicked: root.pinning = !root.pinning
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - pointButton.width - 10
                            textFormat: Text.PlainText
                            text: editorModel.pointingHint
                            wrapMode: Text.Wrap
                            color: root.pinning ? ShellPalette.titleText : ShellPalette.secondaryText
                            font: ShellFont.font(11)
                        }
                    }
                }
            }

            Rectangle {
                id: divider
                x: body.sideBySide ? canvasColumn.width : 0
                y: body.sideBySide ? 0 : canvasColumn.height
                width: body.sideBySide ? 1 : body.width
                height: body.sideBySide ? body.height : 1
                color: ShellPalette.ruleLine
            }

            Item {
                id: writing
                objectName: "judgmentWritingColumn"
                x: body.sideBySide ? divider.x + 1 : 0
                y: body.sideBySide ? 0 : divider.y + 1
                width: body.writingWidth
                height: body.height - y

                Flickable {
                    id: writingScroll
                    width: parent.width
                    height: parent.height - actionRow.height - 1
                    contentHeight: writingContent.height + 56
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                    Column {
                        id: writingContent
                        x: 28
                        y: 28
                        width: writingScroll.width - 56
                        spacing: 22

                        Column {
                            width: parent.width
                            spacing: 10
                            Row {
                                width: parent.width
                                spacing: 5
                                Repeater {
                                    model: 5
                                    Rectangle {
                                        required property int index
                                        width: (writingContent.width - 20) / 5
                                        height: 3
                                        radius: 1.5
                                        color: index <= frame.step ? ShellPalette.titleText : Qt.rgba(1, 1, 1, 0.1)
                                    }
                                }
                            }
                            Text {
                                objectName: "judgmentStepLine"
                                textFormat: Text.PlainText
                                text: frame.stepLine
                                color: ShellPalette.secondaryText
                                font: ShellFont.font(10, Font.DemiBold, 0.7)
                            }
                        }

                        JudgmentErrorBanner {
                            width: parent.width
                            visible: root.store.error.length > 0
                            message: root.store.error
                            onDismissed: root.store.error = ""
                        }

                        Text {
                            width: parent.width
                            visible: root.store.localSaveError.length > 0
                            textFormat: Text.PlainText
                            text: root.store.localSaveError
                            wrapMode: Text.Wrap
                            color: ShellPalette.warning
                            font: ShellFont.font(12)
                        }

                        Loader {
                            id: sectionLoader
                            width: parent.width
                            sourceComponent: frame.screenState === JudgmentWorkspacePresenter.ScreenState.Finishing ? finishingSection
                                           : frame.screenState === JudgmentWorkspacePresenter.ScreenState.Followup ? followupSection
                                           : frame.screenState === JudgmentWorkspacePresenter.ScreenState.Verdict ? verdictSection : promptSection
                        }
                    }
                }

                Rectangle { anchors.bottom: actionRow.top; width: parent.width; height: 1; color: ShellPalette.ruleLine }

                Item {
                    id: actionRow
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 28 + 48

                    ShellButton {
                        objectName: frame.isFollowupPending ? "judgmentSkipQuestion" : "judgmentBack"
                        x: 24
                        anchors.verticalCenter: parent.verticalCenter
                        text: frame.isFollowupPending ? "Skip question" : "Back"
                        enabled: frame.isFollowupPending ? frame.skipQuestionEnabled : frame.backEnabled
                        help: frame.isFollowupPending ? "Move on without answering; the question is kept" : ""
                        onClicked: frame.isFollowupPending ? root.store.skipFollowup() : root.store.goBack()
                    }
                    ShellButton {
                        objectName: "judgmentPrimary"
                        anchors.right: parent.right
                        anchors.rightMargin: 24
                        anchors.verticalCenter: parent.verticalCenter
                        kind: ShellButtonStyle.Primary
                        text: frame.primaryTitle
                        enabled: frame.primaryEnabled
                        help: "Continue (Ctrl+Return)"
                        onClicked: root.primary()
                    }
                }
            }
        }
    }

    Component {
        id: promptSection
        Column {
            readonly property Item editorField: answerEditor.field
            spacing: 22
            Column {
                width: parent.width
                spacing: 12
                Text {
                    objectName: "judgmentQuestion"
                    width: parent.width
                    textFormat: Text.PlainText
                    text: editorModel.question
                    wrapMode: Text.Wrap
                    color: ShellPalette.titleText
                    font: ShellFont.font(25, Font.DemiBold)
                }
                Text {
                    width: parent.width
                    textFormat: Text.PlainText
                    text: editorModel.hint
                    wrapMode: Text.Wrap
                    color: ShellPalette.secondaryText
                    font: ShellFont.font(13)
                }
            }
            JudgmentAnswerEditor {
                id: answerEditor
                width: parent.width
                editor: editorModel
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                visible: root.store.isThinking
                ShellSpinner {}
                Text {
                    text: "Vorla is reading your answer…"
                    color: ShellPalette.secondaryText
                    font: ShellFont.font(12)
                }
            }
            Column {
                width: parent.width
                spacing: 10
                visible: editorModel.chips.length > 0
                Text {
                    text: "Details for this answer"
                    color: ShellPalette.secondaryText
                    font: ShellFont.font(11, Font.Medium)
                }
                Flow {
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: editorModel.chips
                        ShellButton {
                            required property var modelData
                            objectName: "judgmentDetailChip" + modelData.number
                            text: modelData.number + "  Detail  ✕"
                            Accessible.name: modelData.accessibleName
                            help: modelData.tooltip
                            onClicked: editorModel.removePin(modelData.pinID)
                        }
                    }
                }
                Text {
                    width: parent.width
                    text: "Mention a number in your answer, for example ‘Detail 1 is hard to read.’"
                    wrapMode: Text.Wrap
                    color: ShellPalette.secondaryText
                    font: ShellFont.font(11)
                }
            }
        }
    }

    Component {
        id: followupSection
        Column {
            readonly property Item editorField: replyEditor.field
            spacing: 18
            Rectangle {
                width: parent.width
                height: quoted.height + 28
                radius: 10
                color: Qt.rgba(1, 1, 1, 0.04)
                Column {
                    id: quoted
                    x: 14
                    y: 14
                    width: parent.width - 28
                    spacing: 6
                    Text {
                        width: parent.width
                        textFormat: Text.PlainText
                        text: editorModel.question
                        wrapMode: Text.Wrap
                        color: ShellPalette.secondaryText
                        font: ShellFont.font(12, Font.Medium)
                    }
                    Text {
                        width: parent.width
                        textFormat: Text.PlainText
                        text: editorModel.answerText
                        wrapMode: Text.Wrap
                        maximumLineCount: 4
                        elide: Text.ElideRight
                        color: ShellPalette.bodyText
                        font: ShellFont.font(13)
                    }
                }
            }
            Column {
                width: parent.width
                spacing: 10
                Row {
                    spacing: 7
                    OnboardingLogo { size: 18 }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Vorla asks"
                        color: ShellPalette.secondaryText
                        font: ShellFont.font(12, Font.DemiBold)
                    }
                }
                Text {
                    objectName: "judgmentFollowupQuestion"
                    width: parent.width
                    textFormat: Text.PlainText
                    text: editorModel.followupQuestion
                    wrapMode: Text.Wrap
                    color: ShellPalette.titleText
                    font: ShellFont.font(22, Font.DemiBold)
                }
                Text {
                    width: parent.width
                    text: "One more beat on your answer. Skip it if you’ve said what you think."
                    wrapMode: Text.Wrap
                    color: ShellPalette.secondaryText
                    font: ShellFont.font(12.5)
                }
            }
            JudgmentAnswerEditor {
                id: replyEditor
                width: parent.width
                editor: editorModel
            }
        }
    }

    Component {
        id: verdictSection
        Column {
            readonly property Item editorField: noteEditor.field
            spacing: 22
            Column {
                width: parent.width
                spacing: 10
                Text {
                    text: "Would you ship this?"
                    color: ShellPalette.titleText
                    font: ShellFont.font(25, Font.DemiBold)
                }
                Text {
                    width: parent.width
                    text: "Your overall call, now that you’ve looked closely."
                    wrapMode: Text.Wrap
                    color: ShellPalette.secondaryText
                    font: ShellFont.font(12)
                }
            }
            Column {
                width: parent.width
                spacing: 9
                Repeater {
                    model: editorModel.verdictChoices
                    Rectangle {
                        required property var modelData
                        objectName: "judgmentVerdict_" + modelData.rawValue
                        width: parent.width
                        height: choiceRow.height + 26
                        radius: 9
                        color: modelData.selected ? "#2a2a2a" : "#222222"
                        border.width: modelData.selected ? 1.5 : 1
                        border.color: modelData.selected ? Qt.rgba(0.973, 0.973, 0.973, 0.85) : Qt.rgba(1, 1, 1, 0.09)
                        Accessible.role: Accessible.RadioButton
                        Accessible.name: modelData.label
                        Accessible.checked: modelData.selected

                        Row {
                            id: choiceRow
                            x: 13
                            y: 13
                            width: parent.width - 26
                            spacing: 12
                            ShellGlyph {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 24
                                name: modelData.symbol
                                size: 18
                            }
                            Column {
                                width: parent.width - 24 - 24 - 24
                                spacing: 4
                                Text {
                                    textFormat: Text.PlainText
                                    text: modelData.label
                                    color: ShellPalette.titleText
                                    font: ShellFont.font(13, Font.DemiBold)
                                }
                                Text {
                                    width: parent.width
                                    textFormat: Text.PlainText
                                    text: modelData.explanation
                                    wrapMode: Text.Wrap
                                    color: ShellPalette.secondaryText
                                    font: ShellFont.font(11)
                                }
                            }
                            ShellGlyph {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "checkmark"
                                color: ShellPalette.titleText
                                visible: modelData.selected
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: editorModel.chooseVerdict(modelData.rawValue)
                        }
                    }
                }
            }
            Column {
                width: parent.width
                spacing: 8
                Text {
                    text: "Anything to add?"
                    color: ShellPalette.titleText
                    font: ShellFont.font(12, Font.Medium)
                }
                JudgmentAnswerEditor {
                    id: noteEditor
                    width: parent.width
                    editor: editorModel
                }
            }
        }
    }

    Component {
        id: finishingSection
        Column {
            readonly property Item editorField: null
            spacing: 14
            ShellSpinner { visible: root.store.isWorking }
            Text {
                objectName: "judgmentFinishingTitle"
                width: parent.width
                textFormat: Text.PlainText
                text: frame.finishingTitle
                wrapMode: Text.Wrap
                color: ShellPalette.titleText
                font: ShellFont.font(24, Font.DemiBold)
            }
            Text {
                width: parent.width
                text: "Your responses stay intact while Vorla prepares your summary. You can safely retry if your connection drops."
                wrapMode: Text.Wrap
                color: ShellPalette.secondaryText
                font: ShellFont.font(12)
            }
        }
    }
}
