import QtQuick
import QtQuick.Layouts
import Vorla.Core
import Vorla.Rating
import Vorla.UiKit

// The rate page: one design at a time to love (right), find OK (up) or not like (left), by
// drag, button or arrow key; "z" undoes the last reaction. While the first-session journey is
// at its rating stage the main window hands it in as `introduction` and the page asks for five
// reactions, then leads on with `continueIntroduction`. All state lives in `store`.
FocusScope {
    id: root

    property RateStore store
    // The first-session journey while the page runs as the introduction, else null.
    property QtObject introduction: null

    // "Skip for now", "Continue" and "Add your first reference".
    signal continueIntroduction()

    objectName: "RateView"
    focus: true
    activeFocusOnTab: false

    onIntroductionChanged: if (store) store.introduction = introduction
    Component.onCompleted: {
        store.introduction = introduction
        store.appear()
    }
    Component.onDestruction: store.disappear()

    // Opens or closes a sheet or alert to follow the store.
    function present(popup, shown) {
        if (shown && !popup.opened)
            popup.open()
        else if (!shown && popup.opened)
            popup.close()
    }

    Keys.onPressed: event => {
        event.accepted = root.store.handleKey(event.key, event.text)
    }

    Connections {
        target: root.store
        function onFocusRequested() { root.forceActiveFocus() }
    }
    Connections {
        target: root.store ? root.store.overlays : null
        function onChanged() {
            const overlays = root.store.overlays
            root.present(historySheet, overlays.showHistory)
            root.present(zoomSheet, overlays.zoomImageURL.toString() !== "")
            root.present(fatigueAlert, overlays.showFatigue)
            root.present(milestoneAlert, overlays.showMilestone)
        }
    }

    Rectangle {
        anchors.fill: parent
        color: ShellPalette.background
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RateIntroductionHeader {
            objectName: "introductionHeader"
            Layout.fillWidth: true
            visible: root.store.hasIntroduction
            count: root.store.introductionRatingCount
            complete: root.store.isIntroductionComplete
            reduceMotion: root.store.reduceMotion
            onContinueIntroduction: root.continueIntroduction()
        }

        Item {
            id: content
            Layout.fillWidth: true
            Layout.fillHeight: true

            // The view made ahead: what a rating would end the deck with, once the top card has
            // settled (after the deck has readied its next card, before it collects its garbage),
            // so that its making stays out of the rating's own frame. The deck itself is never
            // made ahead: it stands for "nothing yet".
            property int madeAhead: RateStore.Content.Deck
            readonly property int afterRating: root.store.contentAfterRating
            onAfterRatingChanged: makeAhead.restart()
            Timer {
                id: makeAhead
                interval: 250
                onTriggered: content.madeAhead = content.afterRating
            }

            // The views the deck gives way to ("All caught up", the introduction's end) are made
            // while the top card is the deck's last (or the introduction's fifth reaction), in the
            // pieces the engine incubates between frames, and wait hidden under the deck: the
            // rating that ends the deck only shows one. Shown before they were made (a load that
            // finds nothing, a rating right after the card came), one is made at once.
            Loader {
                id: emptyLoader
                objectName: "rateEmpty"
                anchors.fill: parent
                readonly property bool shown: root.store.content === RateStore.Content.Empty
                active: shown || content.madeAhead === RateStore.Content.Empty
                asynchronous: !shown
                visible: shown
                sourceComponent: empty
            }
            Loader {
                id: completionLoader
                objectName: "rateCompletion"
                anchors.fill: parent
                readonly property bool shown: root.store.content === RateStore.Content.Completion
                active: shown || content.madeAhead === RateStore.Content.Completion
                asynchronous: !shown
                visible: shown
                sourceComponent: completion
                onShownChanged: if (shown && !root.store.reduceMotion) fadeIn.restart()
                NumberAnimation {
                    id: fadeIn
                    target: completionLoader
                    property: "opacity"
                    from: 0
                    to: 1
                    duration: 250
                    easing.type: Easing.OutQuad
                }
            }

            Loader {
                id: contentLoader
                objectName: "rateContent"
                anchors.fill: parent
                readonly property int shows: root.store.content
                sourceComponent: shows === RateStore.Content.Loading ? loading
                                 : shows === RateStore.Content.LoadError ? loadError
                                 : shows === RateStore.Content.Deck ? deck
                                 : shows === RateStore.Content.Welcome ? welcome : null
            }
        }

        RateControlBar {
            objectName: "controlBar"
            Layout.fillWidth: true
            visible: root.store.showsControlBar
            store: root.store
        }
    }

    Component {
        id: completion
        RateCompletionCard {
            onContinueIntroduction: root.continueIntroduction()
        }
    }
    Component {
        id: loading
        Item {
            ShellProgressIndicator {
                objectName: "rateLoading"
                anchors.centerIn: parent
                size: 32
            }
        }
    }
    Component {
        id: loadError
        Item {
            LibraryLoadError {
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 420)
                message: root.store.loadError
                onRetry: root.store.loadCandidates()
            }
        }
    }
    Component {
        id: deck
        RateDeck { store: root.store }
    }
    Component {
        id: empty
        RateEmptyState { store: root.store }
    }
    Component {
        id: welcome
        RateWelcome { onStartSwiping: root.store.startSwiping() }
    }

    RateTutorial {
        objectName: "tutorialOverlay"
        anchors.fill: parent
        opacity: root.store.overlays.showTutorial ? 1 : 0
        visible: opacity > 0
        onDismiss: root.store.dismissTutorial()
        Behavior on opacity {
            enabled: !root.store.reduceMotion
            NumberAnimation { duration: 250; easing.type: Easing.OutQuad }
        }
    }

    RateIntroWelcome {
        objectName: "introWelcomeOverlay"
        anchors.fill: parent
        visible: root.store.showsIntroWelcome
        focus: visible
        onStart: root.store.startIntroduction()
    }

    RatingHistoryView {
        id: historySheet
        model: root.store.historyModel
        onDismissed: root.store.overlays.showHistory = false
    }

    ImageZoomSheet {
        id: zoomSheet
        url: root.store.overlays.zoomImageURL
        onDismissed: root.store.closeZoom()
    }

    ShellDialog {
        id: fatigueAlert
        objectName: "fatigueAlert"
        title: qsTr("Nice session!")
        onDismissed: root.store.overlays.showFatigue = false
        Text {
            width: parent.width
            text: qsTr("You've rated 50 designs. Take a break or keep going?")
            color: ShellPalette.bodyText
            font: ShellFont.font(13)
            wrapMode: Text.Wrap
        }
        trailing: [
            ShellButton {
                text: qsTr("Done")
                onClicked: {
                    root.store.finishSession()
                    fatigueAlert.close()
                }
            },
            ShellButton {
                kind: ShellButtonStyle.Primary
                text: qsTr("Keep going")
                onClicked: fatigueAlert.close()
            }
        ]
    }

    ShellDialog {
        id: milestoneAlert
        objectName: "milestoneAlert"
        title: qsTr("20 designs rated")
        onDismissed: root.store.overlays.showMilestone = false
        Text {
            width: parent.width
            text: qsTr("You've rated 20 designs. You can now update your profile in My Vorla.")
            color: ShellPalette.bodyText
            font: ShellFont.font(13)
            wrapMode: Text.Wrap
        }
        trailing: ShellButton {
            kind: ShellButtonStyle.Primary
            text: qsTr("Awesome")
            onClicked: milestoneAlert.close()
        }
    }
}
