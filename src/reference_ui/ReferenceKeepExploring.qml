import QtQuick
import QtQuick.Templates as T
import Vorla.ReferenceUi
import Vorla.UiKit

// "Keep exploring": the design's tags as chips that search Discover, the first related designs
// (a click opens one) and "More references", which opens the related sheet.
Column {
    id: root

    property ReferenceContextModel model
    signal moreRequested()

    Text {
        topPadding: 26
        bottomPadding: 10
        text: "Keep exploring"
        font: ShellFont.font(12, Font.Medium)
        color: "#888888"
    }

    Item {
        width: root.width
        visible: tagStrip.count > 0
        height: visible ? 28 + 12 : 0

        Flickable {
            id: strip
            objectName: "tagStrip"
            width: root.width
            height: 28
            contentWidth: chips.implicitWidth
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Row {
                id: chips
                spacing: 6
                Repeater {
                    id: tagStrip
                    model: root.model ? root.model.tags : []
                    delegate: ReferenceChipStyle {
                        required property string modelData
                        objectName: "tagChip"
                        text: modelData
                        onClicked: root.model.searchTag(modelData)
                    }
                }
            }
        }
        // The strip fades out over its last 24 points.
        Rectangle {
            x: root.width - 24
            width: 24
            height: 28
            visible: strip.contentWidth > strip.width
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: "#181818" }
            }
        }
    }

    Repeater {
        model: root.model ? root.model.relatedRows : []
        delegate: ReferenceHoverRow {
            id: related
            required property var modelData
            required property int index
            objectName: "relatedRow" + index
            width: root.width
            implicitHeight: Math.max(54, title.implicitHeight) + 12
            Accessible.name: modelData.name
            onClicked: root.model.openRelated(index)

            Item {
                width: related.width
                height: related.height
                ReferenceThumbnail {
                    id: thumb
                    anchors.verticalCenter: parent.verticalCenter
                    width: 72
                    height: 54
                    url: related.modelData.imageURL
                }
                Text {
                    id: title
                    anchors.left: thumb.right
                    anchors.leftMargin: 12
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: related.modelData.name
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font: ShellFont.font(13)
                    color: "#d8d8d8"
                }
            }
        }
    }

    T.AbstractButton {
        objectName: "moreReferences"
        width: root.width
        topInset: 6
        topPadding: 16
        bottomPadding: 10
        implicitHeight: moreText.implicitHeight + 26
        Accessible.role: Accessible.Button
        Accessible.name: "More references"
        onClicked: root.moreRequested()
        contentItem: Item {
            Text {
                id: moreText
                anchors.verticalCenter: parent.verticalCenter
                text: "More references"
                font: ShellFont.font(13)
                color: "#888888"
            }
            ShellGlyph {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                name: "arrow.up.right"
                size: 11
                color: "#888888"
            }
        }
    }
}
