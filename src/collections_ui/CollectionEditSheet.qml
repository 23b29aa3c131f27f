import QtQuick
import QtQuick.Templates as T
import Vorla.Library
import Vorla.UiKit
import Vorla.CollectionsUi

// The sheet in which the owner changes a collection's name, description and visibility.
// `collection` is the collection as the presenter shows it (a QVariant holding a Collection);
// `saved(collection)` hands the edited copy back after a successful save. Everything is
// disabled while the save runs; no field holds focus when it opens.
ShellDialog {
    id: sheet

    property alias collection: form.collection
    property alias collectionService: form.collectionService
    readonly property CollectionEditModel controller: form

    signal saved(var collection)

    title: "Edit collection"
    width: 460
    enabled: !form.isSaving
    closePolicy: form.isSaving ? T.Popup.NoAutoClose : T.Popup.CloseOnEscape

    CollectionEditModel {
        id: form
        onSaved: collection => sheet.saved(collection)
        onFinished: sheet.close()
    }

    ShellFormField {
        width: parent.width
        label: "Name"

        SheetTextField {
            id: nameField
            objectName: "nameField"
            width: parent.width
            placeholderText: "Collection name"
            text: form.name
            onTextEdited: form.name = text
            onAccepted: form.save()
        }
    }

    ShellFormField {
        width: parent.width
        label: "Description"

        SheetTextArea {
            id: descriptionField
            objectName: "descriptionField"
            width: parent.width
            placeholderText: "What’s it for? A project, a mood, a client…"
            text: form.description
            minimumLines: 2
            maximumLines: 5
            textArea.onTextChanged: form.description = descriptionField.text
        }
    }

    ShellFormGroup {
        width: parent.width

        ShellFormRow {
            title: "Visibility"
            detail: form.visibilityDetail

            ShellVisibilityMenu {
                objectName: "visibilityMenu"
                isPublic: form.isPublic
                onActivated: value => form.isPublic = value
            }
        }
    }

    errorMessage: form.saveError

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
            text: form.saveButtonTitle
            kind: ShellButtonStyle.Primary
            enabled: form.canSave
            onClicked: form.saveIfChanged()

            ShellTooltip {
                text: "Save  Ctrl+↩"
                isHovered: saveButton.hovered
            }
        }
    ]

    Shortcut {
        sequences: ["Ctrl+Return", "Ctrl+Enter"]
        enabled: sheet.opened && form.canSave
        onActivated: form.saveIfChanged()
    }
}
