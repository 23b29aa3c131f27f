import QtQuick
import QtQuick.Templates as T
import Vorla.CaptureFlow
import Vorla.UiKit

// The category of the token card: a menu of the 20 built-in categories and, after a divider,
// the user's custom ones; a plus button opens a row that adds a custom category (Return or
// "Add"), and turns into a cross that closes it.
Column {
    id: root

    required property TokenReviewModel review
    readonly property ShellMenu menu: categoryMenu

    Item {
        width: root.width
        height: Math.max(44, categoryLabel.implicitHeight + 16)

        Text {
            id: categoryLabel
            x: 16
            width: 72
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Category")
            color: ShellPalette.secondaryText
            font: ShellFont.font(12)
        }

        T.AbstractButton {
            id: picker
            objectName: "categoryPicker"
            x: categoryLabel.x + categoryLabel.width
            width: addToggle.x - x - 4
            height: parent.height
            focusPolicy: Qt.StrongFocus
            hoverEnabled: true
            onClicked: categoryMenu.popup(picker, 0, picker.height - 6)
            Keys.onSpacePressed: categoryMenu.popup(picker, 0, picker.height - 6)

            Accessible.role: Accessible.ComboBox
            Accessible.name: qsTr("Category")
            Accessible.description: root.review.selectedCategory

            contentItem: Row {
                spacing: 6

                ShellGlyph {
                    anchors.verticalCenter: parent.verticalCenter
                    name: root.review.selectedCategoryIcon
                    size: 12
                    color: ShellPalette.bodyText
                }
                Text {
                    objectName: "categoryPickerLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, picker.width - 40)
                    textFormat: Text.PlainText
                    text: root.review.selectedCategory
                    color: ShellPalette.white
                    font: ShellFont.font(12.5)
                    elide: Text.ElideRight
                }
                ShellGlyph {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron.up.chevron.down"
                    size: 9
                    color: ShellPalette.tertiaryText
                }
            }

            background: Item {
                ShellFocusRing {
                    shown: picker.visualFocus
                    cornerRadius: 6
                }
            }
        }

        ShellIconButton {
            id: addToggle
            objectName: "addCategoryToggle"
            x: parent.width - 16 - width + 5
            anchors.verticalCenter: parent.verticalCenter
            systemImage: root.review.isAddingCategory ? "xmark.circle.fill" : "plus.circle.fill"
            size: 14
            help: root.review.isAddingCategory ? qsTr("Close new category") : qsTr("New category")
            onClicked: root.review.toggleAddCategory()
        }
    }

    Row {
        objectName: "newCategoryRow"
        visible: root.review.isAddingCategory
        x: 16
        width: root.width - 32
        topPadding: 8
        bottomPadding: 8
        spacing: 8

        Rectangle {
            width: parent.width - addCategoryButton.width - parent.spacing
            height: categoryField.implicitHeight + 12
            radius: 6
            color: ShellPalette.quaternaryFill

            ShellTextField {
                id: categoryField
                objectName: "newCategoryField"
                x: 10
                width: parent.width - 20
                anchors.verticalCenter: parent.verticalCenter
                placeholderText: qsTr("Category name")
                placeholderTextColor: ShellPalette.tertiaryText
                color: ShellPalette.white
                font: ShellFont.font(12)
                text: root.review.newCategoryName
                onTextEdited: root.review.newCategoryName = text
                Keys.onReturnPressed: event => root.submit(event)
                Keys.onEnterPressed: event => root.submit(event)
            }
        }

        ShellButton {
            id: addCategoryButton
            objectName: "addCategoryButton"
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Add")
            kind: ShellButtonStyle.Primary
            controlSize: ShellButtonStyle.Small
            enabled: root.review.canAddCategory
            onClicked: root.review.addCustomCategory()
        }
    }

    Connections {
        target: root.review
        function onCategoryFieldOpened() {
            Qt.callLater(() => categoryField.forceActiveFocus())
        }
    }

    // The category menu: long, so it scrolls when the window is shorter than it.
    ShellMenu {
        id: categoryMenu
        objectName: "categoryMenu"

        contentItem: ListView {
            implicitHeight: contentHeight
            implicitWidth: 180
            model: categoryMenu.contentModel
            interactive: contentHeight > height
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            currentIndex: categoryMenu.currentIndex
        }

        Instantiator {
            model: root.review.builtInCategories
            delegate: ShellMenuItem {
                required property var modelData
                objectName: "categoryItem-" + modelData.name
                text: modelData.name
                systemImage: modelData.icon
                checked: modelData.name === root.review.selectedCategory
                onTriggered: root.review.selectedCategory = modelData.name
            }
            onObjectAdded: (index, object) => categoryMenu.insertItem(index, object)
            onObjectRemoved: (index, object) => categoryMenu.removeItem(object)
        }

        ShellMenuSeparator {
            visible: root.review.customCategories.length > 0
            height: visible ? implicitHeight : 0
        }

        Instantiator {
            model: root.review.customCategories
            delegate: ShellMenuItem {
                required property var modelData
                objectName: "customCategoryItem-" + modelData.name
                text: modelData.name
                systemImage: modelData.icon
                checked: modelData.name === root.review.selectedCategory
                onTriggered: root.review.selectedCategory = modelData.name
            }
            onObjectAdded: (index, object) => categoryMenu.addItem(object)
            onObjectRemoved: (index, object) => categoryMenu.removeItem(object)
        }
    }

    function submit(event) {
        event.accepted = true
        review.addCustomCategory()
    }
}
