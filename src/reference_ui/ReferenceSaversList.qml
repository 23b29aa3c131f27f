import QtQuick
import QtQuick.Controls.Basic as Basic
import Vorla.ReferenceUi
import Vorla.UiKit

// "Saved by": one row per person who saved the design (avatar, name, handle), 260 wide and as
// tall as its rows up to 340, beyond which the rows scroll under the header. A row opens the
// person's public profile in the browser.
Rectangle {
    id: root

    property ReferenceContextModel model
    readonly property var rows: model ? model.saverRows : []

    implicitWidth: 260
    implicitHeight: Math.min(340, header.height + list.contentHeight + 10)
    color: "#2c2c2c"

    Text {
        id: header
        objectName: "saversHeader"
        x: 14
        topPadding: 12
        bottomPadding: 6
        text: "Saved by"
        font: ShellFont.font(12, Font.Medium)
        color: "#888888"
    }

    Flickable {
        id: list
        objectName: "saversList"
        y: header.height
        width: root.width
        height: root.height - header.height
        contentHeight: rowsColumn.implicitHeight + 10
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Basic.ScrollBar.vertical: Basic.ScrollBar { policy: list.contentHeight > list.height ? Basic.ScrollBar.AlwaysOn : Basic.ScrollBar.AlwaysOff }

        Column {
            id: rowsColumn
            x: 14
            width: root.width - 28
            spacing: 2

            Repeater {
                model: root.rows
                delegate: ReferenceHoverRow {
                    id: saverRow
                    required property var modelData
                    required property int index
                    objectName: "saverRow" + index
                    width: rowsColumn.width
                    implicitHeight: saverLine.implicitHeight + 10
                    Accessible.name: modelData.label
                    onClicked: root.model.openSaver(index)

                    Item {
                        width: saverRow.width
                        height: saverRow.height
                        ReferenceAvatar {
                            id: face
                            anchors.verticalCenter: parent.verticalCenter
                            person: saverRow.modelData.person
                            size: 24
                        }
                        Column {
                            id: saverLine
                            anchors.left: face.right
                            anchors.leftMargin: 9
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            Text {
                                width: parent.width
                                textFormat: Text.PlainText
                                text: saverRow.modelData.label
                                wrapMode: Text.Wrap
                                font: ShellFont.font(13)
                                color: "#d8d8d8"
                            }
                            Text {
                                width: parent.width
                                visible: text !== ""
                                textFormat: Text.PlainText
                                text: saverRow.modelData.handle
                                wrapMode: Text.Wrap
                                font: ShellFont.font(11.5)
                                color: "#888888"
                            }
                        }
                    }
                }
            }
        }
    }
}
