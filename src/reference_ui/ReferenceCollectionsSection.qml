import QtQuick
import Vorla.ReferenceUi
import Vorla.UiKit

// The collections section: "In N collections"; open, one row per loaded collection (cover,
// name, owner and size) that opens the collection's page in the browser.
Column {
    id: root

    property ReferenceContextModel model

    ReferenceSectionHeader {
        objectName: "collectionsHeader"
        width: root.width
        symbol: "folder"
        title: root.model ? root.model.collectionsTitle : ""
        open: root.model !== null && root.model.openSection === ReferenceContextModel.Section.Collections
        onClicked: root.model.toggleSection(ReferenceContextModel.Section.Collections)
    }

    ReferenceFoldingPart {
        objectName: "collectionsPart"
        width: root.width
        shown: root.model !== null && root.model.openSection === ReferenceContextModel.Section.Collections
        bottomPadding: 8

        Column {
            width: root.width
            spacing: 2
            Repeater {
                model: root.model ? root.model.collectionRows : []
                delegate: ReferenceHoverRow {
                    id: link
                    required property var modelData
                    required property int index
                    objectName: "collectionRow" + index
                    width: root.width
                    implicitHeight: 46
                    Accessible.name: modelData.name
                    onClicked: root.model.openCollection(index)

                    Item {
                        width: link.width
                        height: link.height
                        Rectangle {
                            id: cover
                            anchors.verticalCenter: parent.verticalCenter
                            width: 34
                            height: 34
                            radius: 7
                            color: "#262626"
                            StorageAsyncImage {
                                anchors.fill: parent
                                visible: link.modelData.coverURL.toString() !== ""
                                url: link.modelData.coverURL
                                maxPixelSize: 120
                                cornerRadius: 7
                                fillMode: StorageAsyncImage.PreserveAspectCrop
                            }
                        }
                        Column {
                            anchors.left: cover.right
                            anchors.leftMargin: 10
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 1
                            Text {
                                width: parent.width
                                textFormat: Text.PlainText
                                text: link.modelData.name
                                elide: Text.ElideRight
                                font: ShellFont.font(13)
                                color: "#d8d8d8"
                            }
                            Text {
                                width: parent.width
                                textFormat: Text.PlainText
                                text: link.modelData.subtitle
                                elide: Text.ElideRight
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
