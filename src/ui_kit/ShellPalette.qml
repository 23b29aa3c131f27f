pragma Singleton
import QtQuick

// The kit's colours. Greys given by one level are exact sRGB levels; the others are the hex
// values the interface is drawn with. All opaque unless an opacity is part of the name.
QtObject {
    // Role names.
    readonly property color primaryText: "#ffffff"
    readonly property color background: Qt.rgba(0.094, 0.094, 0.094, 1)    // window and sheet background
    readonly property color raisedSurface: Qt.rgba(0.118, 0.118, 0.118, 1) // cards, fields, rows
    readonly property color secondaryText: Qt.rgba(0.68, 0.68, 0.68, 1)    // row labels, subtitles
    readonly property color tertiaryText: Qt.rgba(0.58, 0.58, 0.58, 1)     // captions, placeholders, empty-state icons

    // Hex colours.
    readonly property color pageBackground: "#181818"
    readonly property color panelFill: "#1e1e1e"
    readonly property color tilePanelFill: "#1f1f1f"
    readonly property color sidebarFill: "#1d1d1d"
    readonly property color overlayCardFill: "#2c2c2c"
    readonly property color overlayCardBorder: "#393939"
    readonly property color tileFill: "#2f2f2f"
    readonly property color rowSeparator: "#292929"
    readonly property color ruleLine: "#282828"
    readonly property color imagePlaceholder: "#262626"
    readonly property color avatarPlaceholder: "#2a2a2a"
    readonly property color titleText: "#f8f8f8"
    readonly property color bodyText: "#d8d8d8"
    readonly property color mutedText: "#888888"
    readonly property color iconGlyph: "#939393"
    readonly property color iconGlyphDisabled: "#565656"
    readonly property color iconButtonHover: "#262626"
    readonly property color accent: "#4587ec"
    readonly property color coral: "#ff8a80"        // error and notice texts
    readonly property color warning: "#ff9f0a"      // the desktop's orange, for warning symbols
    readonly property color destructive: "#ff6b6b"
    readonly property color favorite: "#facc15"
    readonly property color avatarFill: "#1dbb9c"

    // Button fills and labels.
    readonly property color primaryButtonFill: "#f2f2f2"
    readonly property color primaryButtonPressed: "#d4d4d4"
    readonly property color primaryButtonLabel: "#111111"
    readonly property color secondaryButtonFill: "#2f2f2f"
    readonly property color secondaryButtonPressed: "#3a3a3a"

    // White at an opacity: faint fills, dividers and borders.
    readonly property color white: "#ffffff"
    readonly property color white3: Qt.rgba(1, 1, 1, 0.03)
    readonly property color white4: Qt.rgba(1, 1, 1, 0.04)
    readonly property color white5: Qt.rgba(1, 1, 1, 0.05)
    readonly property color white6: Qt.rgba(1, 1, 1, 0.06)
    readonly property color white8: Qt.rgba(1, 1, 1, 0.08)
    readonly property color white12: Qt.rgba(1, 1, 1, 0.12)
    // The outline of an outlined button on the dark panels, clearly visible without a fill.
    readonly property color outline: Qt.rgba(1, 1, 1, 0.22)

    // The translucent dark fill of floating bars over content (the status banner).
    readonly property color thinMaterial: Qt.rgba(0.16, 0.16, 0.16, 0.82)

    // The platform's separator and quaternary fill in the dark appearance.
    readonly property color separator: Qt.rgba(1, 1, 1, 0.1)
    readonly property color quaternaryFill: Qt.rgba(1, 1, 1, 0.1)

    // Keyboard focus ring.
    readonly property color focusRing: accent
}
