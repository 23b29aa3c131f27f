import QtQuick
import Vorla.UiKit

// Rounds what it holds to `cornerRadius` without a shader, so the corners hold on every
// renderer: each child that can round itself takes the radius (the kit's images through
// `cornerRadius`, Rectangles through `radius`); anything else is clipped to the square.
Item {
    id: root

    property real cornerRadius

    clip: true
    onChildrenChanged: {
        for (let i = 0; i < children.length; ++i) {
            const child = children[i]
            if (child.cornerRadius !== undefined)
                child.cornerRadius = Qt.binding(() => root.cornerRadius)
            else if (child.radius !== undefined)
                child.radius = Qt.binding(() => root.cornerRadius)
        }
    }
}
