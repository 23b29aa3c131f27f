import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// A hover tooltip for the item it is declared in: while `isHovered` stays true for `delay`
// ms it shows `text` at `placement` (a ShellTooltipPlacement), or where it covers none of its
// neighbours when that place would, fading in and out. It closes when one of the kit's menus
// opens (its button's menu included) and shows again only after the pointer has left.
T.Popup {
    id: tooltip

    property string text
    property int placement: ShellTooltipPlacement.Below
    property bool isHovered: false
    property int delay: 450
    property int fadeDuration: 120
    readonly property real gap: 6
    // Set when a menu opened under the hover; cleared when the hover ends.
    property bool heldBack: false

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    margins: 4
    leftPadding: 8
    rightPadding: 8
    topPadding: 5
    bottomPadding: 5
    closePolicy: T.Popup.NoAutoClose
    focus: false
    modal: false

    function showOrHide() {
        if (!isHovered)
            heldBack = false
        if (isHovered && text !== "" && !heldBack && !ShellTooltips.isMenuOpen) {
            if (opened)
                return
            if (delay > 0)
                timer.restart()
            else
                appear()
        } else {
            timer.stop()
            close()
        }
    }

    // Placed when it opens: by then its size is known.
    function appear() {
        if (!parent)
            return
        const spot = ShellTooltips.place(parent, Qt.size(implicitWidth, implicitHeight), placement, gap)
        x = spot.x
        y = spot.y
        open()
    }

    onIsHoveredChanged: showOrHide()
    onTextChanged: showOrHide()
    Connections {
        target: ShellTooltips
        function onIsMenuOpenChanged() {
            if (ShellTooltips.isMenuOpen && tooltip.isHovered)
                tooltip.heldBack = true
            tooltip.showOrHide()
        }
    }
    // Deferred: a delegate is not in its window yet when it completes. A timer of its own (not
    // Qt.callLater) goes away with the tooltip, so a delegate removed at once calls nothing.
    Component.onCompleted: firstCheck.start()

    Timer {
        id: firstCheck
        interval: 0
        onTriggered: tooltip.showOrHide()
    }

    Timer {
        id: timer
        interval: tooltip.delay
        onTriggered: tooltip.appear()
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: tooltip.fadeDuration }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: tooltip.fadeDuration }
    }

    contentItem: Text {
        objectName: "tooltipText"
        textFormat: Text.PlainText
        text: tooltip.text
        color: ShellPalette.bodyText
        font: ShellFont.font(12)
    }

    background: Item {
        ShellShadow {
            anchors.fill: bubble
            cornerRadius: bubble.radius
            blur: 6
            offsetY: 1
            color: Qt.rgba(0, 0, 0, 0.35)
        }

        Rectangle {
            id: bubble
            anchors.fill: parent
            radius: 6
            color: ShellPalette.overlayCardFill
            border.width: 1
            border.color: ShellPalette.overlayCardBorder
        }
    }
}
