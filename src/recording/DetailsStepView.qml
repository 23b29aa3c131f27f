import QtQuick
import QtQuick.Layouts
import Vorla.UiKit
import Vorla.CaptureFlow
import Vorla.Recording

// The details step: the clip thumbnail beside the video's name, the app or website it shows,
// then Platform, Type of work, Collections and Visibility.
ColumnLayout {
    id: view

    required property TrimSheetModel model

    spacing: 20

    function focusName() { nameField.forceActiveFocus() }

    Connections {
        target: view.model
        function onNameFocusRequested() { view.focusName() }
    }

    RowLayout {
        objectName: "nameRow"
        Layout.fillWidth: true
        spacing: 16

        RecordingClipThumbnail {
            objectName: "clipThumbnail"
            Layout.alignment: Qt.AlignTop
            model: view.model
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            spacing: 6

            ShellFormField {
                Layout.fillWidth: true
                label: "Video name"
                SheetTextField {
                    id: nameField
                    objectName: "nameField"
                    width: parent.width
                    placeholderText: "App · Interaction"
                    text: view.model.details.name
                    onTextEdited: view.model.details.name = text
                }
            }
            Text {
                objectName: "nameHelp"
                Layout.fillWidth: true
                text: "Include the app and interaction, e.g. Linear · Creating an issue."
                color: "#888888"
                font: ShellFont.font(11.5)
                wrapMode: Text.Wrap
            }
        }
    }

    AppSourceField {
        Layout.fillWidth: true
        value: view.model.details.source
        onValueChanged: view.model.details.source = value
    }

    ShellFormGroup {
        objectName: "detailRows"
        Layout.fillWidth: true

        ShellFormRow {
            title: "Platform"
            RecordingOptionMenu {
                objectName: "platformMenu"
                options: view.model.details.platformOptions
                current: view.model.details.platformOption
                onChosen: value => view.model.details.platform = value
            }
        }
        ShellFormRow {
            title: "Type of work"
            RecordingOptionMenu {
                objectName: "workTypeMenu"
                options: view.model.details.workTypeOptions
                current: view.model.details.workTypeOption
                onChosen: value => view.model.details.workType = value
            }
        }
        ShellFormRow {
            title: "Collections"
            detail: "Optional. It’s always in your saves."
            RecordingCollectionsMenu {
                objectName: "collectionsButton"
                choice: view.model.collections
            }
        }
        ShellFormRow {
            objectName: "visibilityRow"
            title: "Visibility"
            detail: view.model.details.visibilityDetail
            ShellVisibilityMenu {
                objectName: "visibilityMenu"
                isPublic: view.model.details.isPublic
                onActivated: value => view.model.details.isPublic = value
            }
        }
    }
}
