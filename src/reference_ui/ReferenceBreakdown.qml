import QtQuick
import QtQuick.Templates as T
import Vorla.Core
import Vorla.Reference
import Vorla.ReferenceUi
import Vorla.UiKit

// The design breakdown card: up to six rows of a term over its detail (or a line saying it is
// still loading or not ready), then the link to the design's page on the web when there is one.
Rectangle {
    id: root

    property ReferenceStore store
    property ReferenceContextModel model

    implicitHeight: card.implicitHeight + 24
    color: "#1f1f1f"
    radius: 10

    Column {
        id: card
        x: 12
        y: 12
        width: root.width - 24
        spacing: 10

        Text {
            objectName: "breakdownPlaceholder"
            width: parent.width
            visible: text !== ""
            textFormat: Text.PlainText
            text: root.model ? root.model.breakdownPlaceholder : ""
            wrapMode: Text.Wrap
            font: ShellFont.font(12.5)
            color: "#888888"
        }
        Repeater {
            model: root.model ? root.model.breakdownRows : []
            delegate: Column {
                required property var modelData
                width: card.width
                spacing: 2
                Text {
                    textFormat: Text.PlainText
                    text: modelData.term
                    font: ShellFont.font(12, Font.Medium)
                    color: "#d8d8d8"
                }
                Text {
                    width: parent.width
                    textFormat: Text.PlainText
                    text: modelData.detail
                    wrapMode: Text.Wrap
                    font: ShellFont.font(12.5)
                    color: "#888888"
                }
            }
        }
        T.AbstractButton {
            id: webLink
            objectName: "breakdownWebLink"
            visible: root.store !== null && root.store.shareURL.toString() !== ""
            topPadding: 2
            implicitWidth: linkRow.implicitWidth
            implicitHeight: linkRow.implicitHeight + 2
            Accessible.name: "Full breakdown and prompt on the web"
            onClicked: DesktopActions.openUrl(root.store.shareURL)
            contentItem: Item {}
            Row {
                id: linkRow
                y: 2
                spacing: 4
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Full breakdown and prompt on the web"
                    font: ShellFont.font(12)
                    color: "#888888"
                }
                ShellGlyph {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "arrow.up.right"
                    size: 10
                    color: "#888888"
                }
            }
        }
    }
}
