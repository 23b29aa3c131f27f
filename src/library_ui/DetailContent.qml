import QtQuick
import QtQuick.Controls.Basic
import Vorla.UiKit
import Vorla.LibraryUi

// The editor of one own design: a scrolling column, at most 700 wide, of the screenshot, the
// name and category, the judge button, collections, visibility, style, details, colours and
// the archive row. Every control is disabled while a save or a delete runs.
Rectangle {
    id: content

    required property SampleDetailEditor editor
    property Component judgeButton

    signal collectionPickerRequested()
    signal linkCopied()

    color: ShellPalette.pageBackground

    Component.onCompleted: editor.loadMemberCollections()

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ScrollBar.vertical: ScrollBar {
            policy: scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        Column {
            id: column
            x: 20
            y: 20
            width: Math.min(700, scroller.width - 40)
            spacing: 24
            enabled: !content.editor.isSaving

            Text {
                objectName: "saveError"
                width: parent.width
                visible: content.editor.saveError !== ""
                text: content.editor.saveError
                textFormat: Text.PlainText
                color: ShellPalette.warning
                font: ShellFont.font(12)
                wrapMode: Text.Wrap
            }

            DetailScreenshotSection {
                width: parent.width
                editor: content.editor
            }

            DetailTitleSection {
                width: parent.width
                editor: content.editor
            }

            Loader {
                objectName: "judgeButtonSlot"
                active: content.judgeButton !== null
                sourceComponent: content.judgeButton
                enabled: !content.editor.isDirty
                onLoaded: item.sampleID = Qt.binding(() => content.editor.sampleID)
            }

            DetailCollectionsSection {
                width: parent.width
                editor: content.editor
                onSaveTo: content.collectionPickerRequested()
            }

            DetailVisibilitySection {
                width: parent.width
                editor: content.editor
                onLinkCopied: content.linkCopied()
            }

            DetailStyleSection {
                width: parent.width
                editor: content.editor
            }

            DetailNotesSection {
                width: parent.width
                editor: content.editor
            }

            DetailColorsSection {
                width: parent.width
                editor: content.editor
            }

            // The archive row.
            Item {
                width: parent.width
                height: Math.max(archiveButton.height, deleteButton.height) + 8

                ShellGhostButton {
                    id: archiveButton
                    objectName: "archiveButton"
                    y: 8
                    text: content.editor.archiveButtonTitle
                    systemImage: "archivebox"
                    onClicked: content.editor.toggleArchived()
                }
                ShellButton {
                    id: deleteButton
                    objectName: "deleteButton"
                    anchors.right: parent.right
                    y: 8
                    text: "Delete"
                    systemImage: "trash"
                    kind: ShellButtonStyle.Destructive
                    controlSize: ShellButtonStyle.Small
                    onClicked: content.editor.startDelete()
                }
            }
        }
    }
}
