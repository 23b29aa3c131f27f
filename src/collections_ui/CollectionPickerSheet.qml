import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Vorla.Library
import Vorla.UiKit
import Vorla.CollectionsUi

// The sheet that decides which of the user's collections hold one design: a row per
// collection with a tick, an inline form that creates a private collection, and one save.
// `dismissedWith(didChange)` tells the presenter the outcome, at most once: true after a save,
// false after Cancel. Failures show in the window's alert ("Couldn't save").
ShellDialog {
    id: sheet

    property alias sampleId: form.sampleId
    property alias collectionService: form.collectionService
    property alias alerts: form.alerts
    readonly property CollectionPickerModel controller: form
    readonly property color accent: ShellPalette.accent

    signal dismissedWith(bool didChange)

    title: "Save to"
    width: 400

    onOpened: form.load()

    CollectionPickerModel {
        id: form
        onFinished: didChange => {
            sheet.dismissedWith(didChange)
            sheet.close()
        }
    }

    Item {
        width: parent.width
        height: 320
        visible: form.isLoading

        ShellSpinner {
            objectName: "loadingSpinner"
            anchors.centerIn: parent
            running: form.isLoading
        }
    }

    ListView {
        id: list
        objectName: "collectionList"
        x: -20
        width: parent.width + 40
        height: Math.max(320, Math.min(contentHeight, 480))
        visible: !form.isLoading
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        topMargin: 8
        model: form.collections
        header: Column {
            width: list.width

            Loader {
                width: parent.width
                sourceComponent: form.isCreatingNew ? newForm : newRow
            }
            Rectangle {
                x: 16
                width: parent.width - 32
                height: 1
                color: ShellPalette.white6
                // 4 above and below.
                anchors.topMargin: 4
            }
            Item { width: 1; height: 4 }
        }

        delegate: T.AbstractButton {
            id: row

            required property var modelData
            readonly property bool isSelected: form.selectedIds.indexOf(modelData.id) >= 0

            objectName: "collectionRow-" + modelData.name
            width: list.width
            implicitHeight: rowLayout.implicitHeight + 24
            hoverEnabled: true
            Accessible.role: Accessible.CheckBox
            Accessible.name: modelData.name
            Accessible.checked: isSelected
            onClicked: form.toggle(modelData.id)

            background: Rectangle {
                color: row.hovered ? ShellPalette.white3 : "transparent"
            }

            contentItem: RowLayout {
                id: rowLayout
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: 12

                Column {
                    Layout.fillWidth: true
                    spacing: 2

                    Text {
                        width: parent.width
                        textFormat: Text.PlainText
                        text: row.modelData.name
                        color: ShellPalette.white
                        font: ShellFont.font(15, Font.DemiBold)
                        elide: Text.ElideRight
                    }
                    Text {
                        objectName: "countText"
                        textFormat: Text.PlainText
                        text: row.modelData.countText
                        color: ShellPalette.secondaryText
                        font: ShellFont.font(13)
                    }
                }
                ShellGlyph {
                    objectName: "tick"
                    name: row.isSelected ? "checkmark.circle.fill" : "circle"
                    size: 22
                    color: row.isSelected ? sheet.accent : ShellPalette.tertiaryText
                }
            }
        }
    }

    Component {
        id: newRow
        T.AbstractButton {
            objectName: "newCollectionRow"
            implicitHeight: newRowLayout.implicitHeight + 24
            hoverEnabled: true
            Accessible.role: Accessible.Button
            Accessible.name: "New Collection"
            onClicked: form.openNewForm()

            contentItem: RowLayout {
                id: newRowLayout
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: 12

                Item {
                    Layout.preferredWidth: 28
                    Layout.preferredHeight: plus.implicitHeight
                    ShellGlyph {
                        id: plus
                        anchors.centerIn: parent
                        name: "plus"
                        size: 15
                        weight: Font.DemiBold
                        color: sheet.accent
                    }
                }
                Text {
                    Layout.fillWidth: true
                    text: "New Collection"
                    color: sheet.accent
                    font: ShellFont.font(15, Font.DemiBold)
                }
            }
        }
    }

    Component {
        id: newForm
        Item {
            implicitHeight: formLayout.implicitHeight + 24

            RowLayout {
                id: formLayout
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: 12

                ShellTextField {
                    objectName: "newCollectionField"
                    Layout.fillWidth: true
                    placeholderText: "Collection name"
                    font: ShellFont.font(15)
                    text: form.newCollectionName
                    onTextEdited: form.newCollectionName = text
                }
                ShellSpinner {
                    visible: form.isSubmittingNew
                }
                ShellButton {
                    objectName: "createButton"
                    visible: !form.isSubmittingNew
                    text: "Create"
                    font: ShellFont.font(12.5, Font.DemiBold)
                    enabled: form.canCreate
                    onClicked: form.createNew()
                }
            }
        }
    }

    trailing: [
        ShellButton {
            objectName: "cancelButton"
            text: "Cancel"
            kind: ShellButtonStyle.Secondary
            onClicked: form.cancel()
        },
        ShellButton {
            objectName: "saveButton"
            id: saveButton
            text: form.saveButtonTitle
            kind: ShellButtonStyle.Primary
            enabled: form.canSave
            font: ShellFont.font(12.5, Font.DemiBold)
            onClicked: form.save()

            ShellSpinner {
                anchors.centerIn: parent
                visible: form.isSaving
                color: ShellPalette.primaryButtonLabel
            }
            // The spinner stands in for the title, which keeps the button's width.
            Binding {
                target: saveButton.contentItem
                property: "opacity"
                value: form.isSaving ? 0 : 1
            }
        }
    ]
}
