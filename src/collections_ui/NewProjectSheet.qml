import QtQuick
import QtQuick.Layouts
import Vorla.Library
import Vorla.UiKit
import Vorla.CaptureFlow
import Vorla.CollectionsUi

// The small sheet that creates a portfolio project: a name and the "Public project" switch.
// The presenter's `bindings` answers projectCreated(); failures show in the window's alert
// ("Couldn't create project") and keep the input. The name field takes focus on open.
ShellDialog {
    id: sheet

    property alias portfolioService: form.portfolioService
    property alias bindings: form.bindings
    property alias alerts: form.alerts
    readonly property NewProjectModel controller: form

    title: "New project"
    width: 400

    onOpened: nameField.forceActiveFocus()

    NewProjectModel {
        id: form
        onFinished: sheet.close()
    }

    Column {
        width: parent.width
        spacing: 16

        Rectangle {
            width: parent.width
            height: nameField.implicitHeight + 24
            radius: 8
            color: ShellPalette.raisedSurface

            ShellTextField {
                id: nameField
                objectName: "nameField"
                x: 12
                width: parent.width - 24
                anchors.verticalCenter: parent.verticalCenter
                placeholderText: "Project name"
                font: ShellFont.font(16)
                text: form.title
                onTextEdited: form.title = text
                onAccepted: form.create()
            }
        }

        Rectangle {
            width: parent.width
            height: toggleRow.implicitHeight + 24
            radius: 8
            color: ShellPalette.raisedSurface

            RowLayout {
                id: toggleRow
                x: 12
                width: parent.width - 24
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12

                Column {
                    Layout.fillWidth: true
                    spacing: 2

                    Text {
                        text: "Public project"
                        color: ShellPalette.white
                        font: ShellFont.font(14, Font.Medium)
                    }
                    Text {
                        objectName: "visibilityDetail"
                        textFormat: Text.PlainText
                        text: form.visibilityDetail
                        color: ShellPalette.secondaryText
                        font: ShellFont.font(12)
                    }
                }
                ShellSwitch {
                    objectName: "publicToggle"
                    showsText: true
                    compact: true
                    checked: form.isPublic
                    onToggled: form.isPublic = checked
                    Accessible.name: "Public project"
                }
            }
        }

        Item { width: 1; height: 8 }
    }

    trailing: [
        ShellButton {
            objectName: "cancelButton"
            text: "Cancel"
            kind: ShellButtonStyle.Secondary
            onClicked: sheet.close()
        },
        ShellButton {
            objectName: "createButton"
            id: createButton
            text: "Create"
            kind: ShellButtonStyle.Primary
            enabled: form.canCreate
            font: ShellFont.font(12.5, Font.DemiBold)
            onClicked: form.create()

            ShellSpinner {
                anchors.centerIn: parent
                visible: form.isSaving
                color: ShellPalette.primaryButtonLabel
            }
            // The spinner stands in for the title, which keeps the button's width.
            Binding {
                target: createButton.contentItem
                property: "opacity"
                value: form.isSaving ? 0 : 1
            }
        }
    ]
}
