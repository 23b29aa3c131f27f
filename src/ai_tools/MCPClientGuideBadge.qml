import QtQuick
import Vorla.UiKit
import Vorla.AiTools

// The logo badge of a client guide (a tile of OnboardingConnectStepModel), or of no guide:
// the plug on 2a2a2a. The caller sets the size.
Rectangle {
    id: root

    // {logo: "asset" | "figma" | "plug", asset, background, foreground}; empty: no guide.
    property var guide: ({})

    readonly property bool hasGuide: guide !== undefined && guide !== null && guide.logo !== undefined
    readonly property color foreground: hasGuide ? guide.foreground : ShellPalette.titleText

    implicitWidth: 42
    implicitHeight: 42
    radius: 11
    color: hasGuide ? guide.background : "#2a2a2a"
    Accessible.ignored: true

    Image {
        anchors.centerIn: parent
        visible: root.hasGuide && root.guide.logo === "asset"
        width: 22
        height: 22
        sourceSize: Qt.size(44, 44)
        fillMode: Image.PreserveAspectFit
        source: visible ? GlyphSource.url(root.guide.asset, root.foreground) : ""
    }

    FigmaMark {
        anchors.centerIn: parent
        visible: root.hasGuide && root.guide.logo === "figma"
        width: 14
        height: 21
    }

    ShellGlyph {
        anchors.centerIn: parent
        visible: !root.hasGuide || root.guide.logo === "plug"
        name: "powerplug"
        size: 17
        color: root.foreground
    }
}
