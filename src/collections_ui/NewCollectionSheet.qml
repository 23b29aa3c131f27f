import QtQuick
import QtQuick.Layouts
import Vorla.Library
import Vorla.UiKit
import Vorla.CollectionsUi

// The two-step sheet that creates a collection: name and visibility, then the confirmation
// with "Done" and, when `offersUpload`, "Upload designs". The presenter's `bindings` answers
// collectionCreated() and uploadToNewCollection(collection).
ShellDialog {
    id: sheet

    property alias initialName: form.initialName
    property alias collectionService: form.collectionService
    property alias bindings: form.bindings
    property alias offersUpload: form.offersUpload
    readonly property NewCollectionModel controller: form

    title: form.isCreated ? "Collection created" : "New collection"
    subtitle: form.isCreated ? "" : "Group references for a project, a mood or a client."
    width: 440

    onOpened: if (!form.isCreated) nameField.forceActiveFocus()

    NewCollectionModel {
        id: form
        onFinished: sheet.close()
    }

    Column {
        width: parent.width
        spacing: 18
        visible: !form.isCreated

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
                onAccepted: form.create()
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
    }

    RowLayout {
        width: parent.width
        spacing: 14
        visible: form.isCreated

        Rectangle {
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            radius: 10
            color: ShellPalette.white6

            ShellGlyph {
                anchors.centerIn: parent
                name: "folder.fill"
                size: 17
                color: ShellPalette.titleText
            }
        }
        Column {
            Layout.fillWidth: true
            spacing: 3

            Text {
                objectName: "createdLine"
                width: parent.width
                textFormat: Text.PlainText
                text: form.createdLine
                color: ShellPalette.titleText
                font: ShellFont.font(14, Font.DemiBold)
                wrapMode: Text.Wrap
            }
            Text {
                width: parent.width
                text: "Add a few designs and your AI tools can use it as a brief."
                color: ShellPalette.mutedText
                font: ShellFont.font(12.5)
                wrapMode: Text.Wrap
            }
        }
    }

    errorMessage: !form.isCreated ? form.errorMessage : ""

    trailing: [
        ShellButton {
            objectName: "cancelButton"
            visible: !form.isCreated
            text: "Cancel"
            kind: ShellButtonStyle.Secondary
            onClicked: sheet.close()
        },
        ShellButton {
            objectName: "createButton"
            visible: !form.isCreated
            text: form.createButtonTitle
            kind: ShellButtonStyle.Primary
            enabled: form.canCreate
            onClicked: form.create()
        },
        ShellButton {
            objectName: "doneButton"
            visible: form.isCreated
            text: "Done"
            kind: ShellButtonStyle.Secondary
            onClicked: sheet.close()
        },
        ShellButton {
            objectName: "uploadButton"
            visible: form.isCreated && form.offersUpload
            text: "Upload designs"
            kind: ShellButtonStyle.Primary
            onClicked: form.uploadDesigns()
        }
    ]

    // Return outside the name field: the step's default action.
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: sheet.opened && !nameField.activeFocus && (form.isCreated ? form.offersUpload : form.canCreate)
        onActivated: form.isCreated ? form.uploadDesigns() : form.create()
    }
}
