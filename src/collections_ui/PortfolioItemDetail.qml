import QtQuick
import QtQuick.Templates as T
import Vorla.Library
import Vorla.UiKit
import Vorla.CollectionsUi

// The pane of the selected portfolio item: its image, title, description and category picker,
// whose choice is saved at once; "Select a portfolio item" while nothing is selected.
// `items` is a QVariant holding the project's items; `categoryUpdated()` follows every save.
Rectangle {
    id: pane

    property alias libraryService: detail.libraryService
    property alias itemID: detail.itemID
    property alias items: detail.items
    readonly property PortfolioItemDetailModel controller: detail

    signal categoryUpdated()

    color: ShellPalette.background

    PortfolioItemDetailModel {
        id: detail
        onCategoryUpdated: pane.categoryUpdated()
    }
    Component.onCompleted: detail.appear()

    Column {
        objectName: "selectItemPlaceholder"
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 320)
        visible: !detail.hasItem
        spacing: 10

        ShellGlyph {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "briefcase"
            size: 36
            weight: Font.Light
            color: ShellPalette.tertiaryText
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Select a portfolio item"
            color: ShellPalette.white
            font: ShellFont.font(17, Font.DemiBold)
            wrapMode: Text.Wrap
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Choose an item from the grid"
            color: ShellPalette.secondaryText
            font: ShellFont.font(13)
            wrapMode: Text.Wrap
        }
    }

    Flickable {
        id: scroller
        objectName: "itemScroller"
        anchors.fill: parent
        visible: detail.hasItem
        contentWidth: width
        contentHeight: content.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        T.ScrollBar.vertical: T.ScrollBar {
            policy: T.ScrollBar.AlwaysOn
            visible: scroller.contentHeight > scroller.height
            padding: 2
            contentItem: Rectangle {
                implicitWidth: 6
                radius: 3
                color: ShellPalette.white12
            }
        }

        Column {
            id: content
            x: 20
            y: 20
            width: scroller.width - 40
            spacing: 16

            StorageAsyncImage {
                id: image
                objectName: "itemImage"
                visible: detail.imageURL.toString() !== ""
                url: detail.imageURL
                width: content.width
                height: phase === StorageAsyncImage.Success && sourceSize.width > 0
                        ? Math.min(sourceSize.width, width) * sourceSize.height / sourceSize.width : 240
                fillMode: StorageAsyncImage.PreserveAspectFit
                cornerRadius: 12

                Rectangle {
                    anchors.fill: parent
                    visible: image.phase !== StorageAsyncImage.Success
                    radius: 12
                    color: ShellPalette.quaternaryFill
                }
            }

            Text {
                objectName: "itemTitle"
                width: parent.width
                textFormat: Text.PlainText
                text: detail.title
                color: ShellPalette.white
                font: ShellFont.font(22, Font.Bold)
                wrapMode: Text.Wrap
            }

            Text {
                objectName: "itemDescription"
                width: parent.width
                visible: detail.itemDescription !== ""
                textFormat: Text.PlainText
                text: detail.itemDescription
                color: ShellPalette.secondaryText
                font: ShellFont.font(13)
                wrapMode: Text.Wrap
            }

            Column {
                width: parent.width
                spacing: 8

                Text {
                    text: "Category"
                    color: ShellPalette.tertiaryText
                    font: ShellFont.font(11)
                }
                T.AbstractButton {
                    id: picker
                    objectName: "categoryPicker"
                    implicitWidth: pickerLabel.implicitWidth
                    implicitHeight: pickerLabel.implicitHeight
                    focusPolicy: Qt.StrongFocus
                    Accessible.role: Accessible.ComboBox
                    Accessible.name: "Category"
                    Accessible.description: detail.selectedCategory
                    onClicked: categoryMenu.open()
                    Keys.onSpacePressed: categoryMenu.open()

                    contentItem: ShellMenuLabel {
                        id: pickerLabel
                        title: detail.selectedCategory
                    }
                    background: Item {
                        ShellFocusRing {
                            shown: picker.visualFocus
                            cornerRadius: 6
                        }
                    }

                    ShellMenu {
                        id: categoryMenu
                        objectName: "categoryMenu"
                        y: picker.height + 4

                        contentItem: ListView {
                            implicitHeight: Math.min(contentHeight, 420)
                            implicitWidth: 180
                            model: categoryMenu.contentModel
                            interactive: contentHeight > height
                            boundsBehavior: Flickable.StopAtBounds
                            clip: true
                            currentIndex: categoryMenu.currentIndex
                        }

                        Instantiator {
                            model: detail.categoryNames
                            delegate: ShellMenuItem {
                                required property string modelData
                                objectName: "categoryItem-" + modelData
                                text: modelData
                                checked: modelData === detail.selectedCategory
                                onTriggered: detail.choose(modelData)
                            }
                            onObjectAdded: (index, object) => categoryMenu.insertItem(index, object)
                            onObjectRemoved: (index, object) => categoryMenu.removeItem(object)
                        }
                    }
                }
            }

            Text {
                objectName: "categoryNote"
                width: parent.width
                visible: detail.showsCategoryNote
                text: "This item needs a category to appear in filtered library views."
                color: ShellPalette.tertiaryText
                font: ShellFont.font(11)
                wrapMode: Text.Wrap
            }
        }
    }
}
