import QtQuick
import Vorla.UiKit

// The card surface of the profile sections: white at 4 % over the page in a rounded rectangle
// of radius 16, laid behind a card's content (fill the content's area with it). No padding,
// border or shadow. The white is mixed over the page's colour already, opaque: the software
// renderer fills a see-through surface at many times the cost of an opaque one on every
// frame that scrolls the page.
Rectangle {
    radius: 16
    color: fill

    // The surface's colour, for what lies on it.
    readonly property color fill: Qt.tint(ShellPalette.pageBackground, ShellPalette.white4)
}
