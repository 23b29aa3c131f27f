import QtQuick
import Vorla.UiKit
import Vorla.AiTools

// The logo badge of a client guide (a tile of OnboardingConnectStepModel), or of no guide:
// the plug on 2a2a2a. The caller sets the size.
Rectangle {
    id: root

    // {logo: an MCPClientLogo.Kind, asset, background, foreground}; empty: no guide.
    property var guide: ({})

    readonly property bool hasGuide: guide !== undefined && guide !== null && guide.logo !== undefined
    readonly property color foreground: hasGuide ? guide.foreground : ShellPalette.titleText

    implicitWidth: 42
    implicitHeight: 42
    radius: 11
    color: hasGuide ? guide.background : "#2a2a2a"
    Accessible.ignored: true

    Image {
        objectName: "logoImage"
        anchors.centerIn: parent
        visible: root.hasGuide && root.guide.logo === MCPClientLogo.Kind.Asset
        width: 22
        height: 22
        sourceSize: Qt.size(44, 44)
        fillMode: Image.PreserveAspectFit
        source: visible ? GlyphSource.url(root.guide.asset, root.foreground) : ""
    }

    FigmaMark {
        objectName: "figmaMark"
        anchors.centerIn: parent
        visible: root.hasGuide && root.guide.logo === MCPClientLogo.Kind.Figma
        width: 14
        height: 21
    }

    ShellGlyph {
        objectName: "plugGlyph"
        anchors.centerIn: parent
        visible: !root.hasGuide || root.guide.logo === MCPClientLogo.Kind.Plug
        name: "powerplug"
        size: 17
        color: root.foreground
    }
}
