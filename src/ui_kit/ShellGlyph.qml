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
        // Whether there is a glyph to draw.
        readonly property bool drawn: root.name !== "" && edge > 0
        // The picture is asked for once the glyph first shows (a glyph in a menu never opened
        // costs nothing) and kept from then on, whatever shows or hides the items around it: a
        // glyph hidden with its row (a favourite's star in a list row handed a design that is
        // not one) does not ask for it again when shown, and its binding no longer reads
        // whether it shows.
        property bool hasShown: false

        anchors.centerIn: parent
        width: edge
        height: edge
        visible: drawn
        source: drawn && (hasShown || visible) ? GlyphSource.url(root.name, root.color, root.weight) : ""
        onVisibleChanged: if (visible) hasShown = true
        Component.onCompleted: hasShown = visible
        sourceSize: Qt.size(Math.ceil(edge), Math.ceil(edge))
        fillMode: Image.PreserveAspectFit
        smooth: true
    }
}
