import QtQuick
import Vorla.Account
import Vorla.Library
import Vorla.Sync
import Vorla.UiKit
import Vorla.LibraryUi

// The detail column for the selected own design: its editor, made anew for each design id,
// or a placeholder while nothing is selected or the library does not hold the design (not
// loaded yet, or deleted). "Save to" asks the window for its collection picker; the window
// calls refreshMemberCollections() when the picker ends through its own buttons.
// `judgeButton` is the judgment screens' "Judge this design" button, handed in by the window.
Rectangle {
    id: detail

    property string sampleID
    property LibraryStore libraryStore
    property CloudSyncService cloudSync
    property CollectionService collectionService
    property AuthManager authManager
    property AlertPresenter alerts
    // The signed-in user's username, for the share link.
    property string username: authManager ? authManager.username : ""
    property Component judgeButton

    readonly property SampleDetailEditor editor: editors.count > 0 && editors.itemAt(0) ? editors.itemAt(0).editor : null
    readonly property bool showsEditor: editor !== null && editor.hasSample

    signal collectionPickerRequested(string sampleId)

    function refreshMemberCollections() {
        if (editor)
            editor.refreshMemberCollections()
    }

    color: ShellPalette.pageBackground

    Column {
        objectName: "selectSamplePlaceholder"
        anchors.centerIn: parent
        visible: !detail.showsEditor
        spacing: 16

        ShellGlyph {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "plus.viewfinder"
            size: 40
            weight: Font.ExtraLight
            color: ShellPalette.quaternaryFill
        }
        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 4

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Select a sample"
                color: ShellPalette.secondaryText
                font: ShellFont.font(15, Font.Medium)
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Choose from the list, or capture a new one"
                color: ShellPalette.tertiaryText
                font: ShellFont.font(11)
            }
        }
    }

    Repeater {
        id: editors
        model: detail.sampleID !== "" ? [detail.sampleID] : []

        Item {
            id: slot
            required property string modelData
            readonly property alias editor: designEditor

            width: detail.width
            height: detail.height

            SampleDetailEditor {
                id: designEditor
                sampleID: slot.modelData
                libraryStore: detail.libraryStore
                cloudSync: detail.cloudSync
                collectionService: detail.collectionService
                alerts: detail.alerts
                username: detail.username
            }

            // Made while the design is in the library, so a design that comes back starts afresh.
            Loader {
                anchors.fill: parent
                active: designEditor.hasSample
                sourceComponent: DetailContent {
                    objectName: "detailContent"
                    editor: designEditor
                    judgeButton: detail.judgeButton
                    onCollectionPickerRequested: detail.collectionPickerRequested(designEditor.sampleID)
                    onLinkCopied: linkToast.show("Link copied", 2000)
                }
            }
        }
    }

    ShellToast {
        id: linkToast
        objectName: "linkCopiedToast"
    }
}
