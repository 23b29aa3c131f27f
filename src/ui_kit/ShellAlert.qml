import QtQuick
import Vorla.UiKit

// Shows the alerts of an AlertPresenter one after the other with ShellDialog: title, message
// and the buttons in order (the last button of role Default as the primary one, Destructive
// ones in red). Return presses that primary button; an alert with none (its way on is
// destructive) waits for a click. Escape and the close control dismiss an alert (its Cancel
// button's answer, if it has one). A window holds one and hands its presenter to the stores that ask.
ShellDialog {
    id: alert

    property AlertPresenter presenter
    // The alert on screen, kept while the dialog fades out.
    property string shownMessage
    property var shownButtons: []
    // True once the alert on screen has its answer, so closing it is no dismissal.
    property bool answered: false
    readonly property int defaultIndex: {
        for (let i = shownButtons.length - 1; i >= 0; --i) {
            if (shownButtons[i].role === AlertPresenter.Default)
                return i
        }
        return -1
    }

    width: 400

    function sync() {
        if (!presenter || !presenter.isPresenting || visible)
            return
        title = presenter.title
        shownMessage = presenter.message
        shownButtons = presenter.buttons
        answered = false
        open()
    }
    function choose(index) {
        if (answered)
            return
        answered = true
        presenter.answer(index)
        close()
    }

    function pressDefault(event) {
        event.accepted = defaultIndex >= 0
        if (event.accepted)
            choose(defaultIndex)
    }

    onPresenterChanged: sync()
    Component.onCompleted: sync()
    onDismissed: {
        if (!answered && presenter && presenter.isPresenting)
            presenter.dismiss()
        answered = true
        Qt.callLater(sync)
    }

    Connections {
        target: alert.presenter
        // The alert in front changed: either a first one arrived, or the one on screen got its
        // answer elsewhere (withdrawn by its store).
        function onCurrentChanged() {
            if (alert.visible) {
                alert.answered = true
                alert.close()
            } else {
                alert.sync()
            }
        }
    }

    // Holds the keyboard focus while the alert is up, for Return.
    Item {
        objectName: "alertKeys"
        width: parent.width
        height: 0
        focus: true
        Keys.onReturnPressed: event => alert.pressDefault(event)
        Keys.onEnterPressed: event => alert.pressDefault(event)
    }

    Text {
        objectName: "alertMessage"
        width: parent.width
        visible: text !== ""
        textFormat: Text.PlainText
        text: alert.shownMessage
        color: ShellPalette.bodyText
        font: ShellFont.font(13)
        wrapMode: Text.Wrap
    }

    trailing: Repeater {
        model: alert.shownButtons
        ShellButton {
            required property var modelData
            required property int index
            objectName: "alertButton" + index
            text: modelData.title
            kind: modelData.role === AlertPresenter.Destructive ? ShellButtonStyle.Destructive
                  : index === alert.defaultIndex ? ShellButtonStyle.Primary
                  : ShellButtonStyle.Secondary
            onClicked: alert.choose(index)
        }
    }
}
