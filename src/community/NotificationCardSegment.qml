import QtQuick

// A slice of a rounded card: the card's corners are drawn only on the slice that opens it
// (`roundTop`) and the one that closes it (`roundBottom`), so that rows stacked in a list
// together read as one card.
Item {
    id: root

    property bool roundTop: false
    property bool roundBottom: false
    property real radius: 16
    property color color: "transparent"

    clip: true

    Rectangle {
        x: 0
        width: root.width
        y: root.roundTop ? 0 : -root.radius
        height: root.height + (root.roundTop ? 0 : root.radius) + (root.roundBottom ? 0 : root.radius)
        radius: root.roundTop || root.roundBottom ? root.radius : 0
        color: root.color
    }
}
