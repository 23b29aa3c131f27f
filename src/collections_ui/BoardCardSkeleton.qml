import QtQuick

// The grey stand-in for a board card while the first load runs: the preview square, a title
// bar and a count bar, without animation.
Item {
    id: skeleton

    implicitWidth: 240
    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: skeleton.width
        spacing: 8

        Rectangle {
            width: skeleton.width
            height: width
            radius: 12
            color: "#1e1e1e"
        }
        Rectangle {
            width: 100
            height: 12
            radius: 3
            color: "#1e1e1e"
        }
        Rectangle {
            width: 64
            height: 10
            radius: 3
            color: "#1e1e1e"
        }
    }
}
