import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit
import Vorla.LibraryUi

// The name with the favourite star (which saves at once), and the category menu with the
// design's age. Name and category wait for "Save changes".
Column {
    id: section

    required property SampleDetailEditor editor

    spacing: 8

    Item {
        width: parent.width
        height: Math.max(nameField.implicitHeight, star.implicitHeight)

        ShellTextField {
            id: nameField
            objectName: "nameField"
            anchors.left: parent.left
            anchors.right: star.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            placeholderText: "Name"
            color: ShellPalette.white
            font: ShellFont.font(17, Font.DemiBold)
            text: section.editor.name
            onTextEdited: section.editor.name = text
        }

        T.AbstractButton {
            id: star
            objectName: "favoriteButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: starGlyph.implicitWidth + 8
            implicitHeight: starGlyph.implicitHeight + 8
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Button
            Accessible.name: section.editor.sample.isFavorite ? "Remove from favorites" : "Add to favorites"
            onClicked: section.editor.toggleFavorite()

            contentItem: Item {
                ShellGlyph {
                    id: starGlyph
                    anchors.centerIn: parent
                    name: section.editor.sample.isFavorite ? "star.fill" : "star"
                    size: 15
                    color: section.editor.sample.isFavorite ? ShellPalette.favorite : ShellPalette.tertiaryText
                }
            }
            background: ShellFocusRing {
                shown: star.visualFocus
                cornerRadius: 4
            }
        }
    }

    Item {
        width: parent.width
        height: Math.max(categoryButton.implicitHeight, age.implicitHeight)

        ShellGhostButton {
            id: categoryButton
            objectName: "categoryButton"
            anchors.verticalCenter: parent.verticalCenter
            leftPadding: 8
            text: section.editor.categoryName
            systemImage: "chevron.up.chevron.down"
            Accessible.name: "Category: " + section.editor.categoryName
            onClicked: categoryMenu.popup(categoryButton, 0, categoryButton.height + 2)
        }
        Text {
            id: age
            objectName: "sampleAge"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: ShellDateFormat.abbreviated(section.editor.sample.createdAt)
            color: ShellPalette.tertiaryText
            font: ShellFont.font(12)
        }
    }

    // The built-in categories, then after a divider the custom ones; long, so it scrolls.
    ShellMenu {
        id: categoryMenu
        objectName: "categoryMenu"

        contentItem: ListView {
            implicitHeight: contentHeight
            implicitWidth: 200
            model: categoryMenu.contentModel
            interactive: contentHeight > height
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            currentIndex: categoryMenu.currentIndex
        }

        Instantiator {
            model: section.editor.builtInCategories
            delegate: ShellMenuItem {
                required property var modelData
                objectName: "categoryItem-" + modelData.name
                text: modelData.name
                systemImage: modelData.icon
                checked: modelData.name === section.editor.categoryName
                onTriggered: section.editor.categoryName = modelData.name
            }
            onObjectAdded: (index, object) => categoryMenu.insertItem(index, object)
            onObjectRemoved: (index, object) => categoryMenu.removeItem(object)
        }

        ShellMenuSeparator {
            objectName: "customCategoryDivider"
            visible: section.editor.customCategories.length > 0
            height: visible ? implicitHeight : 0
        }

        Instantiator {
            model: section.editor.customCategories
            delegate: ShellMenuItem {
                required property var modelData
                objectName: "customCategoryItem-" + modelData.name
                text: modelData.name
                systemImage: modelData.icon
                checked: modelData.name === section.editor.categoryName
                onTriggered: section.editor.categoryName = modelData.name
            }
            onObjectAdded: (index, object) => categoryMenu.addItem(object)
            onObjectRemoved: (index, object) => categoryMenu.removeItem(object)
        }
    }
}
