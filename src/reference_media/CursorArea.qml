import QtQuick

// Sets the mouse cursor over its area and takes no part in clicks, drags or hovers: the items
// in front of it and behind it get them as if it were not there.
Item {
    property int cursorShape: Qt.ArrowCursor

    HoverHandler {
        cursorShape: parent.cursorShape
    }
}
