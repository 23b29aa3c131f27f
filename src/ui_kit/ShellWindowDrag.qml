import QtQuick

// Moves `window` while the pointer drags the item it is in (a title band, a window's backdrop).
// Under X11 the window follows the pointer itself and stops on release: a move handed to the
// window manager (startSystemMove) can miss the release when the button comes up before the
// manager takes the pointer, and some managers (openbox) then keep the window on the pointer
// until the next click. Under Wayland, where a window cannot place itself, the compositor
// moves it.
DragHandler {
    id: drag

    property QtObject window
    // Where the pointer was pressed on the screen, and where the window then was.
    property point pressedAt
    property point startedAt
    property bool followsPointer: false

    target: null
    grabPermissions: PointerHandler.CanTakeOverFromAnything

    onActiveChanged: {
        followsPointer = false
        if (!active || !window)
            return
        if (Qt.platform.pluginName.startsWith("wayland") && window.startSystemMove())
            return
        startedAt = Qt.point(window.x, window.y)
        pressedAt = Qt.point(window.x + centroid.scenePressPosition.x, window.y + centroid.scenePressPosition.y)
        followsPointer = true
    }
    onCentroidChanged: {
        if (!active || !followsPointer || !window)
            return
        window.x = startedAt.x + window.x + centroid.scenePosition.x - pressedAt.x
        window.y = startedAt.y + window.y + centroid.scenePosition.y - pressedAt.y
    }
}
