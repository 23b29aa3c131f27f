import QtQuick
import Vorla.CaptureFlow
import Vorla.Capture
import Vorla.Library
import Vorla.UiKit

// The second step of the capture panel: a note about the image and, for own work, the
// portfolio project it goes into. Return continues (Shift+Return starts a new line in the
// note), Esc cancels the flow.
Item {
    id: root
    objectName: "notingView"

    required property CaptureManager captureManager
    property CaptureFlowModel flow
    property PortfolioService portfolioService
    property bool showsScreenshot: true
    readonly property NotingStep step: noting

    implicitWidth: 380
    implicitHeight: column.implicitHeight + 40

    NotingStep {
        id: noting
        captureManager: root.captureManager
        portfolioService: root.portfolioService
    }

    Component.onCompleted: {
        noteArea.forceActiveFocus()
        noting.appear()
    }

    Shortcut {
        sequences: ["Escape"]
        context: Qt.WindowShortcut
        onActivated: root.captureManager.closeFlow()
    }

    Column {
        id: column
        x: 20
        y: 20
        width: root.width - 40

        StepPreview {
            objectName: "stepPreview"
            visible: root.showsScreenshot
            width: parent.width
            image: root.captureManager.screenshot
            imageSize: root.flow ? root.flow.screenshotSize : Qt.size(0, 0)
            maxImageHeight: 200
            cornerRadius: 10
            shadowOpacity: 0.4
            shadowBlur: 16
            shadowOffset: 6
        }

        // The error block.
        Column {
            visible: noting.projectError !== ""
            width: parent.width
            topPadding: 12
            spacing: 6

            Text {
                objectName: "projectError"
                width: parent.width
                textFormat: Text.PlainText
                text: noting.projectError
                color: ShellPalette.coral
                font: ShellFont.font(11)
                wrapMode: Text.Wrap
            }
            ShellButton {
                objectName: "retryLoadingProjects"
                text: qsTr("Retry loading projects")
                onClicked: noting.loadProjects()
            }
        }

        // The project section, for own work.
        Column {
            objectName: "projectSection"
            visible: noting.isPortfolio
            width: parent.width
            topPadding: 20
            spacing: 8

            Text {
                text: qsTr("Project")
                color: ShellPalette.white
                font: ShellFont.font(15, Font.DemiBold)
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            Rectangle {
                objectName: "projectsLoading"
                visible: noting.isLoadingProjects
                width: parent.width
                height: loadingRow.implicitHeight + 24
                radius: 10
                color: ShellPalette.raisedSurface

                Row {
                    id: loadingRow
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    ShellProgressIndicator { size: 14; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        text: qsTr("Loading projects…")
                        color: ShellPalette.tertiaryText
                        font: ShellFont.font(12)
                    }
                }
            }

            Column {
                objectName: "newProjectForm"
                visible: !noting.isLoadingProjects && noting.isAddingProject
                width: parent.width
                spacing: 8

                Rectangle {
                    width: parent.width
                    height: nameField.implicitHeight + 20
                    radius: 10
                    color: ShellPalette.raisedSurface

                    ShellTextField {
                        id: nameField
                        objectName: "projectNameField"
                        x: 12
                        width: parent.width - 24
                        anchors.verticalCenter: parent.verticalCenter
                        placeholderText: qsTr("Project name")
                        font: ShellFont.font(12)
                        color: ShellPalette.white
                        text: noting.newProjectName
                        onTextEdited: noting.newProjectName = text
                        onAccepted: noting.createProject()
                    }
                }

                ShellSwitch {
                    objectName: "publicProjectToggle"
                    showsText: true
                    compact: true
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Public project")
                    checked: noting.newProjectIsPublic
                    onToggled: noting.newProjectIsPublic = checked
                }

                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 8

                    ShellButton {
                        objectName: "createProjectButton"
                        text: qsTr("Create")
                        kind: ShellButtonStyle.Primary
                        enabled: noting.canCreateProject
                        onClicked: noting.createProject()
                    }
                    FlowPlainButton {
                        objectName: "cancelNewProjectButton"
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Cancel")
                        textWeight: Font.Medium
                        onClicked: noting.cancelNewProject()
                    }
                }
            }

            ProjectPicker {
                objectName: "projectPicker"
                visible: !noting.isLoadingProjects && !noting.isAddingProject
                width: parent.width
                projects: noting.projects
                selectedTitle: noting.selectedProjectTitle
                onProjectChosen: id => noting.selectProject(id)
                onNewProjectRequested: {
                    noting.startNewProject()
                    nameField.forceActiveFocus()
                }
            }
        }

        // The note section.
        Column {
            width: parent.width
            topPadding: noting.isPortfolio ? 16 : 20
            spacing: 8

            Text {
                objectName: "noteHeading"
                textFormat: Text.PlainText
                text: noting.noteHeading
                color: ShellPalette.white
                font: ShellFont.font(15, Font.DemiBold)
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            Rectangle {
                width: parent.width
                height: Math.min(100, Math.max(64, noteArea.implicitHeight)) + 24
                radius: 10
                color: ShellPalette.raisedSurface

                Flickable {
                    id: noteScroller
                    x: 13
                    y: 16
                    width: parent.width - 26
                    height: parent.height - 28
                    contentWidth: width
                    contentHeight: noteArea.implicitHeight
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds

                    ShellTextArea {
                        id: noteArea
                        objectName: "noteField"
                        width: noteScroller.width
                        placeholderText: noting.notePlaceholder
                        color: ShellPalette.white
                        font: ShellFont.font(12)
                        text: noting.note
                        onTextChanged: if (text !== noting.note) noting.note = text
                        onCursorRectangleChanged: {
                            if (cursorRectangle.y < noteScroller.contentY)
                                noteScroller.contentY = cursorRectangle.y
                            else if (cursorRectangle.y + cursorRectangle.height > noteScroller.contentY + noteScroller.height)
                                noteScroller.contentY = cursorRectangle.y + cursorRectangle.height - noteScroller.height
                        }
                        Accessible.name: noting.noteHeading
                        Keys.onReturnPressed: event => root.returnPressed(event)
                        Keys.onEnterPressed: event => root.returnPressed(event)
                    }
                }
            }
        }

        // The buttons.
        Column {
            width: parent.width
            topPadding: 20
            spacing: 8

            ShellButton {
                objectName: "continueButton"
                width: parent.width
                height: Math.max(32, implicitHeight)
                text: qsTr("Continue")
                kind: ShellButtonStyle.Primary
                enabled: !noting.needsProject
                onClicked: noting.continueWithNote()
            }

            Item {
                width: parent.width
                height: Math.max(back.implicitHeight, cancel.implicitHeight) + 4

                ShellButton {
                    id: back
                    objectName: "backButton"
                    y: 4
                    text: qsTr("Back")
                    onClicked: root.captureManager.backToChoosing()
                }
                ShellButton {
                    id: cancel
                    objectName: "notingCancel"
                    y: 4
                    anchors.right: parent.right
                    text: qsTr("Cancel")
                    onClicked: root.captureManager.closeFlow()
                }
            }
        }
    }

    function returnPressed(event) {
        if (event.modifiers & Qt.ShiftModifier) {
            event.accepted = false
            return
        }
        if (!noting.needsProject)
            noting.continueWithNote()
    }
}
