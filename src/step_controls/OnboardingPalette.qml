pragma Singleton
import QtQuick

// The colours of the dark onboarding window.
QtObject {
    readonly property color windowBackground: "#181818"
    readonly property color primaryText: "#f8f8f8"
    readonly property color secondaryText: "#d8d8d8"
    readonly property color mutedText: "#888888"
    readonly property color fieldFill: "#262626"
    readonly property color chipFill: "#2f2f2f"
    readonly property color lightFill: "#f2f2f2"
    readonly property color lightFillText: "#111111"
    readonly property color focusAccent: "#4587ec"
    readonly property color errorText: "#ff8a8a"
    readonly property color errorFill: Qt.rgba(1, 0x6b / 255, 0x6b / 255, 0.10)
    readonly property color focusBorder: Qt.rgba(0x45 / 255, 0x87 / 255, 0xec / 255, 0.70)
    readonly property color errorBorder: Qt.rgba(1, 0x8a / 255, 0x8a / 255, 0.70)
    readonly property color hoverFill: Qt.rgba(1, 1, 1, 0.06)
    readonly property color outline: Qt.rgba(1, 1, 1, 0.28)
    readonly property color skipOutline: Qt.rgba(1, 1, 1, 0.25)
    readonly property color barFill: "#242424"
    readonly property color barRule: "#282828"
    readonly property color bannerFill: "#2c2c2c"
    readonly property color bannerBorder: "#393939"
    readonly property color previewBadge: "#ff9f0a"
}
