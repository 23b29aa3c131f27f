import QtQuick
import QtQuick.Templates as T
import Vorla.ReferenceUi
import Vorla.UiKit

// The author at the top of the context column: avatar, name and handle; a click opens the
// author's public profile in the browser (nothing without a username).
T.AbstractButton {
    id: root

    property ReferenceContextModel model

    implicitWidth: face.width + 10 + Math.max(name.implicitWidth, handle.implicitWidth)
    implicitHeight: 32
    padding: 0
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: name.text
    onClicked: model.openAuthor()
    contentItem: Item {}

    ShellTooltip {
        text: root.model ? root.model.authorTooltip : ""
        isHovered: root.hovered && text !== ""
    }
    ReferenceAvatar {
        id: face
        anchors.verticalCenter: parent.verticalCenter
        person: root.model ? root.model.author : undefined
        size: 32
    }
    Column {
        anchors.left: face.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 1
        Text {
            id: name
            objectName: "authorName"
            width: parent.width
            textFormat: Text.PlainText
            text: face.label
            elide: Text.ElideRight
            font: ShellFont.font(13, Font.Medium)
            color: "#f8f8f8"
        }
        Text {
            id: handle
            objectName: "authorHandle"
            width: parent.width
            visible: text !== ""
            textFormat: Text.PlainText
            text: root.model ? root.model.authorHandle : ""
            elide: Text.ElideRight
            font: ShellFont.font(12)
            color: "#888888"
        }
    }
}
