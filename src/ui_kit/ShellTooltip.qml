import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// A hover tooltip for the item it is declared in: while `isHovered` stays true for `delay`
// ms it shows `text` at `placement` (a ShellTooltipPlacement), fading in and out.
T.Popup {
    id: tooltip

    property string text
    property int placement: ShellTooltipPlacement.Below
    property bool isHovered: false
    property int delay: 450
    property int fadeDuration: 120
    readonly property real gap: 6

    x: placement === ShellTooltipPlacement.Trailing ? (parent ? parent.width : 0) + gap
       : placement === ShellTooltipPlacement.BelowTrailing ? (parent ? parent.width : 0) - width
       : ((parent ? parent.width : 0) - width) / 2
    y: placement === ShellTooltipPlacement.Trailing ? ((parent ? parent.height : 0) - height) / 2
       : (parent ? parent.height : 0) + gap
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
        if (isHovered && text !== "") {
            if (opened)
                return
            if (delay > 0)
                timer.restart()
            else
                open()
        } else {
            timer.stop()
            close()
        }
    }

    onIsHoveredChanged: showOrHide()
    onTextChanged: showOrHide()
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
        onTriggered: tooltip.open()
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: tooltip.fadeDuration }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: tooltip.fadeDuration }
    }

    contentItem: Text {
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
