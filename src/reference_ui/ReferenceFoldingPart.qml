import QtQuick
import Vorla.Core

// The open part of a folding section: shown while `shown`, fading in and out.
Item {
    id: root

    property bool shown: false
    property real topPadding: 0
    property real bottomPadding: 0
    default property alias content: holder.data

    visible: opacity > 0
    opacity: shown ? 1 : 0
    height: shown ? holder.childrenRect.height + topPadding + bottomPadding : 0
    clip: true

    Behavior on opacity { enabled: !MotionPreference.reduceMotion; NumberAnimation { duration: 200 } }

    Item {
        id: holder
        y: root.topPadding
        width: root.width
        height: childrenRect.height
    }
}
