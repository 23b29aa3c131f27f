import QtQuick

// The adaptive columns of the library's grids: as many columns of 220 to 384 as fit in
// `width` less the side padding, 24 apart, the whole centred.
QtObject {
    property real width
    property real sidePadding: 32
    readonly property real minimum: 220
    readonly property real maximum: 384
    readonly property real spacing: 24
    readonly property real available: Math.max(0, width - 2 * sidePadding)
    readonly property int count: Math.max(1, Math.floor((available + spacing) / (minimum + spacing)))
    readonly property real columnWidth: Math.max(1, Math.min(maximum, (available - spacing * (count - 1)) / count))
    readonly property real usedWidth: count * columnWidth + (count - 1) * spacing
    readonly property real leadingMargin: Math.max(0, (width - usedWidth) / 2)
}
