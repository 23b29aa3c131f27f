pragma Singleton
import QtQuick

// The reaction tints of the rate screen: love it, don't like, it's OK.
QtObject {
    readonly property color ratingGreen: Qt.rgba(0.2, 0.78, 0.35, 1)
    readonly property color ratingRed: Qt.rgba(0.95, 0.3, 0.3, 1)
    readonly property color ratingAmber: Qt.rgba(0.95, 0.75, 0.2, 1)

    function tint(direction) {
        return direction === "right" ? ratingGreen : direction === "left" ? ratingRed : ratingAmber
    }
}
