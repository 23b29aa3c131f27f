import QtQuick
import Vorla.UiKit

// The multi-line text field of a sheet: the look of SheetTextField with 9 above and below the
// text. `minimumLines` and `maximumLines` bound its height; longer text scrolls inside it.
Item {
    id: root

    property alias text: area.text
    property alias placeholderText: area.placeholderText
    property alias textArea: area
    property int minimumLines: 2
    property int maximumLines: 5
    readonly property real lineHeight: metrics.height
    readonly property real verticalPadding: 9

    implicitWidth: 240
    implicitHeight: Math.max(32, Math.min(Math.max(area.contentHeight, minimumLines * lineHeight),
                                          maximumLines * lineHeight) + 2 * verticalPadding)
    activeFocusOnTab: false

    FontMetrics {
        id: metrics
        font: area.font
    }

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: ShellPalette.white5

        SheetFieldBorder {
            focused: area.activeFocus
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.topMargin: root.verticalPadding
        anchors.bottomMargin: root.verticalPadding
        contentWidth: width
        contentHeight: area.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height

        ShellTextArea {
            id: area
            width: flick.width
            color: ShellPalette.bodyText
            font: ShellFont.font(13)
            activeFocusOnTab: true
            // Keeps the cursor in view while typing past the last visible line.
            onCursorRectangleChanged: {
                if (cursorRectangle.y < flick.contentY)
                    flick.contentY = cursorRectangle.y
                else if (cursorRectangle.y + cursorRectangle.height > flick.contentY + flick.height)
                    flick.contentY = cursorRectangle.y + cursorRectangle.height - flick.height
            }
        }
    }
}
