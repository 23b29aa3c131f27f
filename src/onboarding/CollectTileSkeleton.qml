import QtQuick

// A grey stand-in for a collect tile while the starter designs load: the picture's frame and
// two bars for the title and the author. It does not animate.
Item {
    id: skeleton

    implicitWidth: 220
    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: skeleton.width
        spacing: 10

        Rectangle {
            width: column.width
            height: Math.round(width / 1.18)
            radius: 16
            color: "#1f1f1f"
        }
        Rectangle {
            width: 140
            height: 9
            radius: 4.5
            color: "#242424"
        }
        Rectangle {
            width: 90
            height: 8
            radius: 4
            color: "#222222"
        }
    }
}
