import QtQuick
import Vorla.UiKit

// A glyph by name: a symbol name ("xmark", "chevron.up.chevron.down") drawn at `size`, or one
// of our own "vorla-…" glyphs drawn in a square of size × 1.35. Unless given a `color` and
// `weight`, it takes those of its surroundings (ShellForeground).
Item {
    id: root

    property string name
    property real size: 13
    property color color: ShellForeground.color
    property int weight: ShellForeground.weight

    readonly property bool isAsset: GlyphSource.isAsset(name)
    readonly property real side: isAsset ? GlyphSource.assetFrameSide(size) : size

    implicitWidth: side
    implicitHeight: side
    Accessible.ignored: true

    Image {
        readonly property real edge: Math.min(root.width, root.height)
        // Whether there is a glyph to draw, whatever shows or hides the items around it: a
        // glyph hidden with its row (a favourite's star in a list row handed a design that is
        // not one) keeps its picture rather than asking for it again when shown.
        readonly property bool drawn: root.name !== "" && edge > 0

        anchors.centerIn: parent
        width: edge
        height: edge
        visible: drawn
        source: drawn ? GlyphSource.url(root.name, root.color, root.weight) : ""
        sourceSize: Qt.size(Math.ceil(edge), Math.ceil(edge))
        fillMode: Image.PreserveAspectFit
        smooth: true
    }
}
