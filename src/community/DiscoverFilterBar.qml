import QtQuick
import QtQuick.Templates as T
import Vorla.Core
import Vorla.UiKit
import Vorla.Community

// The row above the discover grid: the choice between all designs and motion designs, a
// divider, and the three orders, the chosen one underlined. A change eases out over 0.15 s.
Row {
    id: root

    property DiscoverStore store

    spacing: 16

    // All designs / Motion, on one capsule.
    Rectangle {
        objectName: "discoverFilter"
        anchors.verticalCenter: parent.verticalCenter
        width: segments.implicitWidth + 6
        height: segments.implicitHeight + 6
        radius: height / 2
        color: "#1f1f1f"

        Row {
            id: segments
            anchors.centerIn: parent
            spacing: 2

            Repeater {
                model: [{ "title": "All designs", "motion": false }, { "title": "Motion", "motion": true }]

                T.AbstractButton {
                    id: segment

                    required property var modelData
                    readonly property bool chosen: root.store !== null && root.store.motionOnly === modelData.motion

                    objectName: "filter-" + modelData.title
                    implicitWidth: label.implicitWidth + 24
                    implicitHeight: 26
                    focusPolicy: Qt.StrongFocus
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: modelData.title
                    Accessible.checked: chosen
                    onClicked: if (root.store) root.store.motionOnly = modelData.motion

                    background: Rectangle {
                        radius: height / 2
                        color: segment.chosen ? "#2f2f2f" : "transparent"

                        Behavior on color {
                            enabled: !MotionPreference.reduceMotion
                            ColorAnimation { duration: 150; easing.type: Easing.OutQuad }
                        }

                        ShellFocusRing {
                            shown: segment.visualFocus
                            cornerRadius: 13
                        }
                    }

                    contentItem: Text {
                        id: label
                        textFormat: Text.PlainText
                        text: segment.modelData.title
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        color: segment.chosen ? "#f8f8f8" : "#888888"
                        font: ShellFont.font(12.5, segment.chosen ? Font.Medium : Font.Normal)

                        Behavior on color {
                            enabled: !MotionPreference.reduceMotion
                            ColorAnimation { duration: 150; easing.type: Easing.OutQuad }
                        }
                    }
                }
            }
        }
    }

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: 1
        height: 18
        color: "#2f2f2f"
    }

    Row {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 18

        Repeater {
            model: [{ "title": "Recommended", "sort": "recommended" }, { "title": "Latest", "sort": "latest" },
                    { "title": "Most saved", "sort": "popular" }]

            T.AbstractButton {
                id: choice

                required property var modelData
                readonly property bool chosen: root.store !== null && root.store.sort === modelData.sort

                objectName: "sort-" + modelData.sort
                implicitWidth: title.implicitWidth
                implicitHeight: title.implicitHeight + 12
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.RadioButton
                Accessible.name: modelData.title
                Accessible.checked: chosen
                onClicked: if (root.store) root.store.sort = modelData.sort

                contentItem: Item {
                    Text {
                        id: title
                        anchors.centerIn: parent
                        textFormat: Text.PlainText
                        text: choice.modelData.title
                        color: choice.chosen ? "#f8f8f8" : "#888888"
                        font: ShellFont.font(13, choice.chosen ? Font.Medium : Font.Normal)

                        Behavior on color {
                            enabled: !MotionPreference.reduceMotion
                            ColorAnimation { duration: 150; easing.type: Easing.OutQuad }
                        }
                    }

                    // The underline of the chosen order, 2 below the label's bottom edge.
                    Rectangle {
                        objectName: "sortUnderline"
                        y: parent.height - height + 2
                        width: parent.width
                        height: 1.5
                        radius: height / 2
                        color: "#f8f8f8"
                        opacity: choice.chosen ? 1 : 0

                        Behavior on opacity {
                            enabled: !MotionPreference.reduceMotion
                            NumberAnimation { duration: 150; easing.type: Easing.OutQuad }
                        }
                    }
                }

                background: Item {
                    ShellFocusRing {
                        shown: choice.visualFocus
                        cornerRadius: 4
                    }
                }
            }
        }
    }
}
