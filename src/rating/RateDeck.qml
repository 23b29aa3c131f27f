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

            // One card per design: a new design makes a fresh card.
            Repeater {
                model: root.store.hasCard ? [root.store.topCandidateID] : []
                SwipeCardView {
                    objectName: "topCard"
                    width: slot.width
                    height: slot.height
                    candidate: root.store.topCandidate
                    imageMaxPixelSize: root.store.cardImagePixelSize
                    requestedSwipe: root.store.requestedSwipe
                    reduceMotion: root.store.reduceMotion
                    enabled: !root.store.voteLine.isUndoing
                    opacity: 0
                    Component.onCompleted: opacity = 1
                    Behavior on opacity {
                        enabled: !root.store.reduceMotion
                        NumberAnimation { duration: 180; easing.type: Easing.OutQuad }
                    }
                    onDragOffsetChanged: root.store.buttons.dragOffset = dragOffset
                    onSwiped: direction => root.store.swipeFromCard(direction)
                    onSwipeDropped: direction => root.store.swipeDropped(direction)
                    onTapped: root.store.tapCard()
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

                Repeater {
                    model: root.store.voteLine.kind === "chip" ? [root.store.voteLine.lastVoteToken] : []
                    RateVoteChip {
                        objectName: "lastVoteChip"
                        anchors.centerIn: parent
                        direction: root.store.voteLine.lastVoteDirection
                        name: root.store.voteLine.lastVoteName
                        undoEnabled: root.store.voteLine.undoEnabled
                        undoOpacity: root.store.voteLine.undoOpacity
                        undoHelp: root.store.voteLine.undoHelp
                        onUndo: root.store.undoLastVote()
                    }
                }
                Text {
                    objectName: "instructionText"
                    anchors.centerIn: parent
                    visible: root.store.voteLine.kind !== "chip"
                    text: root.store.voteLine.kind === "notice" ? root.store.voteLine.notice : root.store.voteLine.hintText
                    color: root.store.voteLine.kind === "notice" && root.store.voteLine.noticeIsError ? ShellPalette.coral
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
                    onClicked: root.store.reactionTapped("left")
                }
                RateReactionButton {
                    objectName: "okButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: qsTr("It's OK")
                    symbol: "minus.circle"
                    key: "↑"
                    tint: RateColors.ratingAmber
                    reduceMotion: root.store.reduceMotion
                    progress: root.store.buttons.progressUp
                    flashScale: root.store.buttons.scaleUp
                    onClicked: root.store.reactionTapped("up")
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
                    onClicked: root.store.reactionTapped("right")
                }
            }
        }
    }
}
