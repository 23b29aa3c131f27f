import QtQuick
import Vorla.Core
import Vorla.Rating
import Vorla.UiKit

// The card on top of the rating deck: one design's screenshot that is dragged right (love
// it), left (don't like) or up (it's OK). It tilts, tints and shows the rating's badge as it
// moves, flies off past a threshold and then reports `swiped`. Pressing it (or its press
// action) asks to inspect the design. The owner shows each design on a new card or on one that
// has left, after startOver().
Item {
    id: card

    // A design with `name` and `screenshotURL`.
    property var candidate
    // A SwipeDirections.Direction: a rating asked for from outside (a reaction button or key),
    // NoDirection for none.
    property int requestedSwipe: SwipeDirections.Direction.NoDirection
    // Longest side of the screenshot as decoded for the card (0: full size). The card draws a
    // copy scaled off the GUI thread to about its own size rather than the full screenshot.
    property int imageMaxPixelSize: 0
    readonly property point dragOffset: cardController.dragOffset
    property bool reduceMotion: MotionPreference.reduceMotion
    readonly property SwipeCardController controller: cardController
    readonly property color tintColor: cardController.isTinted ? RateColors.tint(cardController.tint) : "transparent"
    readonly property string designName: candidate && candidate.name ? candidate.name : ""
    // The card's face: at most 760 wide and all the height offered; once the screenshot has
    // loaded, the screenshot's own shape fitted into that, so that the shadow, the tint and the
    // corners follow the picture rather than the empty room beside it.
    readonly property size faceSize: {
        const width = Math.min(card.width, 760)
        const source = image.sourceSize
        if (image.phase !== StorageAsyncImage.Success || source.width <= 0 || source.height <= 0)
            return Qt.size(width, card.height)
        const scale = Math.min(width / source.width, card.height / source.height)
        return Qt.size(source.width * scale, source.height * scale)
    }

    // The card left towards `direction`, a SwipeDirections.Direction.
    signal swiped(int direction)
    signal tapped()
    // A request the card could not play (not shown yet, already leaving, taken away).
    signal swipeDropped(int direction)

    implicitWidth: 760
    implicitHeight: 560

    Accessible.role: Accessible.Button
    Accessible.name: designName !== "" ? designName : qsTr("Design to rate")
    Accessible.description: qsTr("Open to inspect, or use the rating actions")
    Accessible.onPressAction: cardController.tap()

    SwipeCardController {
        id: cardController
        reduceMotion: card.reduceMotion
        requestedSwipe: card.requestedSwipe
        onSwiped: direction => card.swiped(direction)
        onTapped: card.tapped()
        onSwipeDropped: direction => card.swipeDropped(direction)
        onSnapBackStarted: snapBack.restart()
        onFlyOffStarted: target => {
            snapBack.stop()
            flyOff.to = target
            flyOff.restart()
        }
    }

    PropertyAnimation {
        id: snapBack
        target: cardController
        property: "offset"
        to: Qt.point(0, 0)
        duration: 200
        easing.type: Easing.OutQuad
    }

    PropertyAnimation {
        id: flyOff
        target: cardController
        property: "offset"
        duration: 220
        easing.type: Easing.InQuad
        onFinished: cardController.finishFlyOff()
    }

    // Shows `design` on this same card, which starts over at rest as a new card would. Call it
    // while the card is hidden.
    function startOver(design) {
        snapBack.stop()
        flyOff.stop()
        candidate = design
        cardController.startOver()
    }

    Component.onCompleted: cardController.appear()
    Component.onDestruction: cardController.disappear()
    onVisibleChanged: visible ? cardController.appear() : cardController.disappear()

    Item {
        id: body
        objectName: "swipeCardBody"
        width: card.faceSize.width
        height: card.faceSize.height
        anchors.centerIn: parent
        enabled: !cardController.isExiting
        transform: [
            Rotation {
                origin.x: body.width / 2
                origin.y: body.height / 2
                angle: cardController.rotation
            },
            Translate {
                x: cardController.offset.x
                y: cardController.offset.y
            }
        ]

        ShellShadow {
            anchors.fill: parent
            cornerRadius: 12
            blur: 12
            offsetY: 4
            color: Qt.rgba(0, 0, 0, 0.15)
        }

        Rectangle {
            id: placeholder
            anchors.fill: parent
            radius: 12
            color: "transparent"
            visible: image.url.toString() === "" || image.phase !== StorageAsyncImage.Success
        }

        StorageAsyncImage {
            id: image
            objectName: "swipeCardImage"
            anchors.fill: parent
            url: card.candidate && card.candidate.screenshotURL ? card.candidate.screenshotURL : ""
            maxPixelSize: card.imageMaxPixelSize
            visible: url.toString() !== ""
            fillMode: StorageAsyncImage.PreserveAspectFit
            cornerRadius: 12

            Rectangle {
                anchors.fill: parent
                radius: 12
                color: ShellPalette.imagePlaceholder
                visible: image.phase !== StorageAsyncImage.Success

                ShellProgressIndicator {
                    anchors.centerIn: parent
                    size: 24
                    visible: image.phase === StorageAsyncImage.Empty
                }
            }
        }

        Rectangle {
            anchors.fill: parent
            radius: 12
            color: card.tintColor
            opacity: cardController.tintOpacity
        }

        Rectangle {
            id: badge
            objectName: "swipeCardBadge"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
            anchors.topMargin: 22
            width: badgeText.implicitWidth + 32
            height: badgeText.implicitHeight + 16
            radius: height / 2
            color: card.tintColor
            opacity: cardController.ratingLabel !== "" ? 1 : 0
            visible: opacity > 0

            Behavior on opacity {
                enabled: !card.reduceMotion
                NumberAnimation { duration: 120; easing.type: Easing.OutQuad }
            }

            ShellShadow {
                anchors.fill: parent
                z: -1
                cornerRadius: parent.radius
                blur: 8
                offsetY: 2
                color: Qt.rgba(0, 0, 0, 0.25)
            }

            Text {
                id: badgeText
                anchors.centerIn: parent
                textFormat: Text.PlainText
                text: cardController.ratingLabel
                color: "white"
                font: ShellFont.font(15, Font.DemiBold)
            }
        }

        TapHandler {
            onTapped: cardController.tap()
        }

        DragHandler {
            id: drag
            target: null
            dragThreshold: 10
            onTranslationChanged: {
                if (active)
                    cardController.dragChanged(Qt.point(translation.x, translation.y))
            }
            onActiveChanged: {
                if (!active)
                    cardController.dragEnded(Qt.point(translation.x, translation.y))
            }
        }
    }
}
