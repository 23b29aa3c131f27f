import QtQuick

// The hit shape of a rounded control, for its `containmentMask`: a point counts only inside
// the rounded rectangle of `radius` that fills `item`, so a press on a cut-off corner misses.
QtObject {
    property Item item
    property real radius: 8

    function contains(point: point): bool {
        if (!item || point.x < 0 || point.y < 0 || point.x > item.width || point.y > item.height)
            return false
        const r = Math.min(radius, item.width / 2, item.height / 2)
        const dx = Math.max(r - point.x, 0, point.x - (item.width - r))
        const dy = Math.max(r - point.y, 0, point.y - (item.height - r))
        return dx * dx + dy * dy <= r * r
    }
}
