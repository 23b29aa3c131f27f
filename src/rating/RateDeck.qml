import QtQuick
import QtQuick.Layouts
import Vorla.Core
import Vorla.Rating
import Vorla.UiKit

// The deck column: the card on top, the design's name and author under it, and the controls
// (judgment nudge, instruction line, reaction buttons). When the page is short the card gives
// up height first, so that the controls always fit above the page's foot.
Item {
    id: root

    property RateStore store

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item { Layout.fillHeight: true; Layout.minimumHeight: 8 }

        Item {
            id: slot
            objectName: "cardSlot"
            Layout.fillWidth: true
            Layout.leftMargin: 40
            Layout.rightMargin: 40
            Layout.fillHeight: true
            Layout.minimumHeight: 80
            Layout.preferredHeight: Math.min(480, root.height * 0.55)
            Layout.maximumHeight: Layout.preferredHeight

            // The next design's card is ready ahead of time, once the top card has settled, and
            // waits unseen under the top card; a rating only moves it on top. The card that
            // leaves the top is kept hidden and shows the design after next when its turn comes,
            // so the deck does not make a card per design; only when no card is kept is one made
            // (in pieces between frames where the engine incubates). Without a card ready (a
            // refill, an undo) the new top card is made at once.
            readonly property string topID: root.store.hasCard ? root.store.topCandidateID : ""
            property SwipeCardView topCard: null
            property SwipeCardView nextCard: null // the card ready for nextCandidateID
            property var nextIncubator: null // or the incubator still making it
            property string nextCardID
            property SwipeCardView spareCard: null // the card that left the top, hidden
            readonly property string nextID: root.store.nextCandidateID

            onTopIDChanged: showTop()
            // The design after the top one changed (a refill, an undo): a card for it follows.
            onNextIDChanged: makeNext.restart()
            Component.onCompleted: showTop()
            Component.onDestruction: dropNextCard()

            function showTop() {
                const leaving = topCard
                topCard = null
                if (topID !== "") {
                    const card = nextCardID === topID ? takeNextCard() : null
                    topCard = card ? card : cardComponent.createObject(topHolder, { "candidate": root.store.topCandidate })
                    topCard.parent = topHolder
                    bindOnTop(topCard)
                }
                if (leaving)
                    keep(leaving)
                dropNextCard()
                makeNext.restart()
                collectGarbage.restart()
            }

            // A card off the deck leaves at once (a flight it had not finished is dropped) and
            // is kept hidden for a later design; one card is kept.
            function keep(card) {
                card.visible = false
                card.onTop = false
                card.objectName = ""
                card.candidate = card.candidate // no longer follows the top design
                card.requestedSwipe = SwipeDirections.Direction.NoDirection
                card.enabled = true
                card.opacity = 0
                if (spareCard && spareCard !== card)
                    spareCard.destroy()
                spareCard = card
            }

            // The waiting card, finished now if it is still being made.
            function takeNextCard() {
                let card = nextCard
                const incubator = nextIncubator
                nextCard = null
                nextIncubator = null
                nextCardID = ""
                if (incubator) {
                    if (incubator.status === Component.Loading)
                        incubator.forceCompletion()
                    card = incubator.status === Component.Ready ? incubator.object : null
                }
                return card
            }

            function dropNextCard() {
                if (!nextCard && !nextIncubator)
                    return
                const card = takeNextCard()
                if (card)
                    keep(card)
            }

            function bindOnTop(card) {
                card.objectName = "topCard"
                card.candidate = Qt.binding(() => root.store.topCandidate)
                card.requestedSwipe = Qt.binding(() => root.store.requestedSwipe)
                card.enabled = Qt.binding(() => !root.store.voteLine.isUndoing)
                card.onTop = true
                card.opacity = 1
            }

            // Once the top card has settled (its fade-in is over), the next one is readied.
            Timer {
                id: makeNext
                interval: 200
                onTriggered: {
                    const id = slot.nextID
                    if (id === slot.nextCardID || !slot.topCard)
                        return
                    slot.dropNextCard()
                    if (id === "")
                        return
                    slot.nextCardID = id
                    const spare = slot.spareCard
                    if (spare) {
                        slot.spareCard = null
                        spare.startOver(root.store.nextCandidate)
                        spare.objectName = "nextCard"
                        spare.parent = nextHolder
                        spare.visible = true
                        slot.nextCard = spare
                        return
                    }
                    slot.nextIncubator = cardComponent.incubateObject(nextHolder, { "candidate": root.store.nextCandidate },
                                                                      Qt.Asynchronous)
                }
            }

            // Each rating leaves a little JavaScript garbage behind; left to itself the engine
            // collects it all at once in the middle of some later rating, a stall of several
            // frames. Collected while the person looks at the settled card (after the next card
            // is readied), it costs a few milliseconds of an otherwise idle frame.
            Timer {
                id: collectGarbage
                interval: 320
                onTriggered: gc()
            }

            Item {
                id: topHolder
                anchors.fill: parent
            }
            Item {
                id: nextHolder
                anchors.fill: parent
                z: -1
                enabled: false
            }

            Component {
                id: cardComponent
                SwipeCardView {
                    id: card
                    // On top of the deck: only this card reports to the store.
                    property bool onTop: false
                    objectName: "nextCard"
                    width: slot.width
                    height: slot.height
                    imageMaxPixelSize: root.store.cardImagePixelSize
                    reduceMotion: root.store.reduceMotion
                    opacity: 0
                    // Only coming on top fades in; a card leaving goes at once.
                    Behavior on opacity {
                        enabled: !root.store.reduceMotion && card.onTop
                        NumberAnimation { duration: 180; easing.type: Easing.OutQuad }
                    }
                    onDragOffsetChanged: {
                        if (onTop)
                            root.store.buttons.dragOffset = dragOffset
                    }
                    onSwiped: direction => {
                        if (onTop)
                            root.store.swipeFromCard(direction)
                    }
                    onSwipeDropped: direction => {
                        if (onTop)
                            root.store.swipeDropped(direction)
                    }
                    onTapped: {
                        if (onTop)
                            root.store.tapCard()
                    }
                }
            }
        }

        ColumnLayout {
            objectName: "designInfo"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 16
            Layout.maximumWidth: root.width - 48
            spacing: 4

            Text {
                objectName: "designName"
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: root.width - 48
                visible: text !== ""
                textFormat: Text.PlainText
                text: root.store.topCandidate.name
                color: ShellPalette.primaryText
                font: ShellFont.font(15, Font.DemiBold)
                elide: Text.ElideRight
            }
            RatingControlStyle {
                id: authorLink
                objectName: "authorLink"
                readonly property string username: root.store.topCandidate.authorUsername
                Layout.alignment: Qt.AlignHCenter
                visible: username !== ""
                text: "@" + username
                help: qsTr("Open @") + username + qsTr("’s profile in your browser")
                implicitHeight: Math.max(26, authorRow.implicitHeight + 8)
                onClicked: DesktopActions.openUrl(root.store.authorURL)
                contentItem: Item {
                    implicitWidth: authorRow.implicitWidth + 16
                    implicitHeight: authorRow.implicitHeight
                    RowLayout {
                        id: authorRow
                        anchors.centerIn: parent
                        spacing: 6
                        Item {
                            readonly property url avatar: root.store.topCandidate.authorAvatarURL
                            visible: avatar.toString() !== ""
                            implicitWidth: 18
                            implicitHeight: 18
                            Rectangle {
                                anchors.fill: parent
                                radius: 9
                                color: ShellPalette.quaternaryFill
                            }
                            StorageAsyncImage {
                                anchors.fill: parent
                                url: parent.avatar
                                fillMode: StorageAsyncImage.PreserveAspectCrop
                                cornerRadius: 9
                            }
                        }
                        Text {
                            textFormat: Text.PlainText
                            text: authorLink.text
                            color: ShellPalette.secondaryText
                            font: ShellFont.font(12)
                        }
                        ShellGlyph {
                            name: "arrow.up.right"
                            size: 9
                            weight: Font.Medium
                            color: ShellPalette.secondaryText
                        }
                    }
                }
            }
        }

        Item { Layout.fillHeight: true; Layout.minimumHeight: 8 }

        ColumnLayout {
            objectName: "controlsStack"
            Layout.fillWidth: true
            Layout.topMargin: 20
            Layout.bottomMargin: 12
            spacing: 12

            RateNudgeCard {
                objectName: "judgmentNudge"
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: Math.min(440, root.width - 48)
                visible: opacity > 0
                opacity: root.store.nudge.shown ? 1 : 0
                title: root.store.nudge.title
                onClicked: root.store.openJudgmentFromNudge()
                Behavior on opacity {
                    enabled: !root.store.reduceMotion
                    NumberAnimation { duration: 200; easing.type: Easing.OutQuad }
                }
            }

            Item {
                objectName: "instructionLine"
                Layout.alignment: Qt.AlignHCenter
                Layout.fillWidth: true
                implicitHeight: 32

                // One chip for every vote: a new vote only changes what it says.
                RateVoteChip {
                    objectName: "lastVoteChip"
                    anchors.centerIn: parent
                    visible: root.store.voteLine.kind === RateVoteLine.Kind.Chip
                    direction: root.store.voteLine.lastVoteDirection
                    name: root.store.voteLine.lastVoteName
                    undoEnabled: root.store.voteLine.undoEnabled
                    undoOpacity: root.store.voteLine.undoOpacity
                    undoHelp: root.store.voteLine.undoHelp
                    onUndo: root.store.undoLastVote()
                }
                Text {
                    objectName: "instructionText"
                    anchors.centerIn: parent
                    visible: root.store.voteLine.kind !== RateVoteLine.Kind.Chip
                    textFormat: Text.PlainText
                    text: root.store.voteLine.kind === RateVoteLine.Kind.Notice ? root.store.voteLine.notice : root.store.voteLine.hintText
                    color: root.store.voteLine.kind === RateVoteLine.Kind.Notice && root.store.voteLine.noticeIsError ? ShellPalette.coral
                                                                                              : ShellPalette.secondaryText
                    font: ShellFont.font(12)
                }
            }

            RowLayout {
                objectName: "reactionRow"
                Layout.alignment: Qt.AlignHCenter
                Layout.fillWidth: true
                Layout.maximumWidth: 440
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                spacing: 8
                enabled: !root.store.voteLine.isUndoing

                RateReactionButton {
                    objectName: "dislikeButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: qsTr("Don't like")
                    symbol: "hand.thumbsdown"
                    key: "←"
                    tint: RateColors.ratingRed
                    reduceMotion: root.store.reduceMotion
                    progress: root.store.buttons.progressLeft
                    flashScale: root.store.buttons.scaleLeft
                    onClicked: root.store.reactionTapped(SwipeDirections.Direction.Left)
                }
                RateReactionButton {
                    objectName: "okButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: qsTr("It’s OK")
                    symbol: "minus.circle"
                    key: "↑"
                    tint: RateColors.ratingAmber
                    reduceMotion: root.store.reduceMotion
                    progress: root.store.buttons.progressUp
                    flashScale: root.store.buttons.scaleUp
                    onClicked: root.store.reactionTapped(SwipeDirections.Direction.Up)
                }
                RateReactionButton {
                    objectName: "loveButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: qsTr("Love it")
                    symbol: "heart"
                    key: "→"
                    tint: RateColors.ratingGreen
                    reduceMotion: root.store.reduceMotion
                    progress: root.store.buttons.progressRight
                    flashScale: root.store.buttons.scaleRight
                    onClicked: root.store.reactionTapped(SwipeDirections.Direction.Right)
                }
            }
        }
    }
}
