import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Templates as T
import Vorla.ReferenceUi
import Vorla.UiKit

// "Details": who saved the design (the first faces and the count; a click lists them in a
// popover), when it was uploaded, its views, category and platform.
Column {
    id: root

    property ReferenceContextModel model
    property bool showsSavers: false
    signal saversRequested()
    signal saversDismissed()

    onShowsSaversChanged: showsSavers ? saversPopover.open() : saversPopover.close()

    Item { width: 1; height: 10 }
    Rectangle { width: root.width; height: 1; color: "#282828" }
    Item { width: 1; height: 16 }
    Text {
        bottomPadding: 10
        text: "Details"
        font: ShellFont.font(12, Font.Medium)
        color: "#888888"
    }

    Column {
        width: root.width
        spacing: 9

        Item {
            objectName: "detailRow_Saves"
            width: root.width
            height: Math.max(22, savesButton.implicitHeight)
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Saves"
                font: ShellFont.font(13)
                color: "#888888"
            }
            T.AbstractButton {
                id: savesButton
                objectName: "saversButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: savesRow.implicitWidth
                implicitHeight: Math.max(22, savesRow.implicitHeight)
                padding: 0
                Accessible.role: Accessible.Button
                Accessible.name: "Saves " + count.text
                onClicked: root.saversRequested()
                contentItem: Item {}

                Row {
                    id: savesRow
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: -6
                        Repeater {
                            model: root.model ? root.model.saverFaces : []
                            delegate: Item {
                                required property var modelData
                                width: 20
                                height: 20
                                ReferenceAvatar { anchors.fill: parent; person: parent.modelData; size: 20 }
                                Rectangle {
                                    anchors.fill: parent
                                    radius: 10
                                    color: "transparent"
                                    border.width: 1.5
                                    border.color: "#181818"
                                }
                            }
                        }
                    }
                    Text {
                        id: count
                        objectName: "savesCount"
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: root.model ? root.model.savesText : "0"
                        font: ShellFont.figures(13)
                        color: "#d8d8d8"
                    }
                }

                Basic.Popup {
                    id: saversPopover
                    objectName: "saversPopover"
                    // Beside the button's trailing edge, opening towards the middle of the page.
                    x: savesButton.width + 10
                    y: (savesButton.height - height) / 2
                    padding: 0
                    closePolicy: Basic.Popup.CloseOnEscape | Basic.Popup.CloseOnPressOutside
                    onClosed: root.saversDismissed()
                    background: Rectangle { color: "#2c2c2c"; radius: 10; border.width: 1; border.color: "#393939" }
                    contentItem: ReferenceSaversList { model: root.model }
                }
            }
        }

        Repeater {
            model: root.model ? root.model.detailRows : []
            delegate: Item {
                required property var modelData
                objectName: "detailRow_" + modelData.title
                width: root.width
                height: Math.max(22, value.implicitHeight)
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: parent.modelData.title
                    font: ShellFont.font(13)
                    color: "#888888"
                }
                Text {
                    id: value
                    objectName: "detailValue"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: parent.modelData.value
                    font: ShellFont.figures(13)
                    color: "#d8d8d8"
                }
            }
        }
    }
}
