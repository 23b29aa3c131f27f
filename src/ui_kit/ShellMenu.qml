import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// The kit's pop-up menu: a dark card of ShellMenuItem entries. While it is open the kit's
// tooltips stay closed.
T.Menu {
    id: menu

    // Whether this menu counts as open for the tooltips.
    property bool countedOpen: false

    function countOpen(open) {
        if (open === countedOpen)
            return
        countedOpen = open
        if (open)
            ShellTooltips.menuOpened()
        else
            ShellTooltips.menuClosed()
    }
    onAboutToShow: countOpen(true)
    onClosed: countOpen(false)
    Component.onDestruction: countOpen(false)

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)
    padding: 5
    margins: 4
    overlap: 1

    delegate: ShellMenuItem {}

    contentItem: ListView {
        implicitHeight: contentHeight
        implicitWidth: {
            let widest = 0
            for (let i = 0; i < count; ++i) {
                const item = itemAtIndex(i)
                if (item)
                    widest = Math.max(widest, item.implicitWidth)
            }
            return Math.max(140, widest)
        }
        model: menu.contentModel
        interactive: false
        clip: true
        currentIndex: menu.currentIndex
    }

    background: Rectangle {
        implicitWidth: 140
        radius: 8
        color: ShellPalette.overlayCardFill
        border.width: 1
        border.color: ShellPalette.overlayCardBorder
    }
}
