import QtQuick
import Vorla.Core
import Vorla.UiKit

// The embedded panel's progress line: "Type", "Note", "Review" and "Done", each with a dot
// that fills once the flow reached it; the current step's label is bright.
Item {
    id: root

    property var labels: []
    property int stepIndex: 0

    implicitHeight: 44
    implicitWidth: row.implicitWidth + 40

    Row {
        id: row
        x: 20
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        Repeater {
            model: root.labels

            Row {
                id: step
                required property int index
                required property string modelData
                spacing: 6
                anchors.verticalCenter: parent.verticalCenter

                Row {
                    spacing: 5
                    anchors.verticalCenter: parent.verticalCenter

                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 6
                        height: 6
                        radius: 3
                        color: step.index <= root.stepIndex ? "#f8f8f8" : "#3a3a3a"
                        Behavior on color { enabled: !MotionPreference.reduceMotion; ColorAnimation { duration: 200; easing.type: Easing.OutQuad } }
                    }
                    Text {
                        objectName: "stepLabel-" + step.modelData
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: step.modelData
                        color: step.index === root.stepIndex ? "#f8f8f8" : "#888888"
                        font: ShellFont.font(11.5, step.index === root.stepIndex ? Font.Medium : Font.Normal)
                        Accessible.role: Accessible.StaticText
                        Accessible.name: step.index === root.stepIndex ? text + ", " + qsTr("current step") : text
                    }
                }

                Rectangle {
                    visible: step.index < root.labels.length - 1
                    anchors.verticalCenter: parent.verticalCenter
                    width: 14
                    height: 1
                    radius: 0.5
                    color: "#2f2f2f"
                }
            }
        }
    }
}
