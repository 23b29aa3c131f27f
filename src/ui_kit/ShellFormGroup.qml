import QtQuick
import Vorla.UiKit

// Form rows stacked on a faint rounded panel, with dividers between rows inset at the leading
// edge. Rows fill the group's width.
Item {
    id: root

    default property alias rows: column.data

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: ShellPalette.white4
    }

    Column {
        id: column
        width: root.width
        spacing: 1

        onChildrenChanged: {
            for (let i = 0; i < children.length; ++i)
                children[i].width = Qt.binding(() => column.width)
        }
    }

    Repeater {
        model: Math.max(0, column.visibleChildren.length - 1)

        Rectangle {
            required property int index
            x: 14
            y: column.visibleChildren[index + 1] ? column.visibleChildren[index + 1].y - 1 : 0
            width: root.width - 14
            height: 1
            color: ShellPalette.overlayCardBorder
        }
    }
}
