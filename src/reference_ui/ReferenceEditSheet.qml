import QtQuick
import QtQuick.Templates as T
import Vorla.Library
import Vorla.ReferenceUi
import Vorla.Sync
import Vorla.UiKit

// "Edit details": the owner's name, category, visibility, favourite flag, note and tags of the
// design open on the reference page, with archive and delete. It edits the library's copy of
// the design; `saved` follows each successful save, before the sheet closes. The whole sheet
// is disabled while a save or delete runs.
ShellDialog {
    id: sheet

    property alias sampleID: form.sampleID
    property alias libraryStore: form.libraryStore
    property alias cloudSync: form.cloudSync
    property alias alerts: form.alerts
    readonly property ReferenceEditModel controller: form

    signal saved()

    title: "Edit details"
    width: 520
    enabled: !form.isSaving
    closePolicy: form.isSaving ? T.Popup.NoAutoClose : T.Popup.CloseOnEscape
    onAboutToShow: form.load()

    ReferenceEditModel {
        id: form
        onSaved: sheet.saved()
        onCloseRequested: sheet.close()
    }

    Item {
        objectName: "notInLibrary"
        visible: !form.hasDraft
        width: parent.width
        height: Math.max(120, notInLibraryText.implicitHeight)
        Text {
            id: notInLibraryText
            anchors.centerIn: parent
            width: parent.width
            text: "This design isn’t in your library on this computer yet."
            color: "#888888"
            font: ShellFont.font(13)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }

    Column {
        objectName: "editForm"
        visible: form.hasDraft
        width: parent.width
        spacing: 22

        Row {
            width: parent.width
            spacing: 14
            StorageImageOrPlaceholder {
                objectName: "editThumbnail"
                anchors.bottom: parent.bottom
                width: 72
                height: 54
                url: form.screenshotURL
                maxPixelSize: 240
                cornerRadius: 8
                Rectangle {
                    anchors.fill: parent
                    radius: 8
                    color: "transparent"
                    border.width: 1
                    border.color: Qt.rgba(1, 1, 1, 0.08)
                }
            }
            ShellFormField {
                width: parent.width - 72 - 14
                label: "Name"
                SheetTextField {
                    objectName: "nameField"
                    width: parent.width
                    placeholderText: "Name"
                    text: form.name
                    onTextEdited: form.name = text
                }
            }
        }

        ShellFormGroup {
            width: parent.width

            ShellFormRow {
                title: "Category"
                T.AbstractButton {
                    id: categoryButton
                    objectName: "categoryButton"
                    implicitWidth: categoryLabel.implicitWidth
                    implicitHeight: categoryLabel.implicitHeight
                    onClicked: categoryMenu.popup(categoryButton, 0, categoryButton.height + 2)
                    contentItem: ShellMenuLabel {
                        id: categoryLabel
                        title: form.categoryName
                        icon: form.categoryIcon
                    }
                    background: Item {}
                }
            }
            ShellFormRow {
                title: "Visibility"
                detail: form.visibilityDetail
                ShellVisibilityMenu {
                    objectName: "visibilityMenu"
                    isPublic: form.isPublic
                    onActivated: value => form.isPublic = value
                }
            }
            ShellFormRow {
                title: "Favorite"
                detail: "Favorites lead your vorla profile."
                ShellSwitch {
                    id: favorite
                    objectName: "favoriteSwitch"
                    text: "Favorite"
                    compact: true
                    checked: form.isFavorite
                    onToggled: form.isFavorite = checked
                }
            }
        }

        ShellFormField {
            width: parent.width
            label: "Note"
            SheetTextArea {
                objectName: "noteField"
                width: parent.width
                placeholderText: "What do you like about it?"
                text: form.note
                minimumLines: 3
                maximumLines: 8
                textArea.onTextChanged: if (form.note !== text) form.note = text
            }
        }

        ShellFormField {
            width: parent.width
            label: "Tags"
            Flow {
                objectName: "tagFlow"
                width: parent.width
                spacing: 6

                Repeater {
                    model: form.tags
                    delegate: Rectangle {
                        required property string modelData
                        height: 26
                        width: chipRow.implicitWidth + 18
                        radius: 13
                        color: Qt.rgba(1, 1, 1, 0.07)
                        Row {
                            id: chipRow
                            x: 10
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 5
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: modelData
                                textFormat: Text.PlainText
                                color: "#d8d8d8"
                                font: ShellFont.font(12)
                            }
                            T.AbstractButton {
                                id: removeTag
                                anchors.verticalCenter: parent.verticalCenter
                                implicitWidth: 12
                                implicitHeight: 12
                                hoverEnabled: true
                                Accessible.role: Accessible.Button
                                Accessible.name: "Remove " + modelData
                                onClicked: form.removeTag(modelData)
                                contentItem: ShellGlyph {
                                    name: "xmark"
                                    size: 8
                                    weight: Font.Bold
                                    color: "#888888"
                                }
                                ShellTooltip { text: "Remove " + modelData; isHovered: removeTag.hovered }
                            }
                        }
                    }
                }
                Rectangle {
                    height: 26
                    width: addRow.implicitWidth + 20
                    radius: 13
                    color: "transparent"
                    border.width: 1
                    border.color: Qt.rgba(1, 1, 1, tagField.activeFocus ? 0.25 : 0.12)
                    Row {
                        id: addRow
                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4
                        ShellGlyph {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "plus"
                            size: 9
                            weight: Font.DemiBold
                            color: "#888888"
                        }
                        ShellTextField {
                            id: tagField
                            objectName: "tagField"
                            anchors.verticalCenter: parent.verticalCenter
                            width: 70
                            padding: 0
                            placeholderText: "Add tag"
                            color: "#888888"
                            font: ShellFont.font(12)
                            background: Item {}
                            text: form.newTag
                            onTextEdited: form.newTag = text
                            onAccepted: form.addTag()
                        }
                    }
                }
            }
        }
    }

    ShellMenu {
        id: categoryMenu
        objectName: "categoryMenu"
        contentItem: ListView {
            implicitHeight: Math.min(contentHeight, 420)
            implicitWidth: 220
            model: categoryMenu.contentModel
            interactive: contentHeight > height
            boundsBehavior: Flickable.StopAtBounds
            clip: true
        }
        Instantiator {
            model: form.builtInCategories
            delegate: ShellMenuItem {
                required property var modelData
                text: modelData.name
                systemImage: modelData.icon
                onTriggered: form.categoryName = modelData.name
            }
            onObjectAdded: (index, object) => categoryMenu.insertItem(index, object)
            onObjectRemoved: (index, object) => categoryMenu.removeItem(object)
        }
        ShellMenuSeparator {
            visible: form.customCategories.length > 0
            height: visible ? implicitHeight : 0
        }
        Instantiator {
            model: form.customCategories
            delegate: ShellMenuItem {
                required property var modelData
                text: modelData.name
                systemImage: modelData.icon
                onTriggered: form.categoryName = modelData.name
            }
            onObjectAdded: (index, object) => categoryMenu.addItem(object)
            onObjectRemoved: (index, object) => categoryMenu.removeItem(object)
        }
    }

    leading: [
        ShellGhostButton {
            id: archiveButton
            objectName: "archiveButton"
            visible: form.hasDraft
            text: form.archiveTitle
            onClicked: form.toggleArchived()
            ShellTooltip { text: form.archiveHelp; isHovered: archiveButton.hovered }
        },
        ShellDangerButton {
            objectName: "deleteButton"
            visible: form.hasDraft
            text: "Delete…"
            onClicked: form.deleteDesign()
        }
    ]

    errorMessage: form.error

    trailing: [
        ShellButton {
            objectName: "cancelButton"
            text: "Cancel"
            kind: ShellButtonStyle.Secondary
            onClicked: sheet.close()
        },
        ShellButton {
            id: saveButton
            objectName: "saveButton"
            text: form.isSaving ? "Saving…" : "Save"
            kind: ShellButtonStyle.Primary
            enabled: form.canSave
            onClicked: form.save()
            ShellTooltip { text: "Save  Ctrl+Return"; isHovered: saveButton.hovered }
        }
    ]

    Shortcut {
        sequences: ["Ctrl+Return", "Ctrl+Enter"]
        enabled: sheet.opened && form.canSave
        onActivated: form.save()
    }
}
