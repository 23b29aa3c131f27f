import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// The kit's pop-up menu: a dark card of ShellMenuItem entries.
T.Menu {
    id: menu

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
