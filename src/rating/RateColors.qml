pragma Singleton
import QtQuick
import Vorla.Rating

// The reaction tints of the rate screen: love it, don't like, it's OK.
QtObject {
    readonly property color ratingGreen: Qt.rgba(0.2, 0.78, 0.35, 1)
    readonly property color ratingRed: Qt.rgba(0.95, 0.3, 0.3, 1)
    readonly property color ratingAmber: Qt.rgba(0.95, 0.75, 0.2, 1)

    // The tint of a SwipeDirections.Direction.
    function tint(direction) {
        return direction === SwipeDirections.Direction.Right ? ratingGreen
             : direction === SwipeDirections.Direction.Left ? ratingRed : ratingAmber
    }
}
