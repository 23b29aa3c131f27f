import QtQuick
import Vorla.JudgmentUi

// A read-only canvas of a design with a fixed set of markers; nothing at all without a design.
Item {
    id: root

    property string designID
    property string screenshotPath
    property string category
    property var pins: []

    JudgmentCanvas {
        anchors.fill: parent
        visible: root.designID.length > 0
        designID: root.designID
        screenshotPath: root.screenshotPath
        category: root.category
        pins: root.pins
        readOnly: true
    }
}
