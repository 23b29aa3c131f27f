import QtQuick
import Vorla.Library
import Vorla.UiKit
import Vorla.LibraryUi

// The detail column for the selected save: the save's content, or a placeholder while nothing
// is selected or the selected save is gone. `judgeButton` is the judgment screens' "Judge
// this design" button, handed in by the window; it gets the saved design's `sampleID`.
Rectangle {
    id: detail

    property SavedSamplesService service
    property string savedSampleID
    property Component judgeButton

    color: ShellPalette.pageBackground

    SavedSampleDetailModel {
        id: lookup
        service: detail.service
        savedSampleID: detail.savedSampleID
    }

    Column {
        objectName: "selectSamplePlaceholder"
        anchors.centerIn: parent
        visible: !lookup.hasSave
        spacing: 16

        ShellGlyph {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "person.2"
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
                text: "Choose from the community saves list"
                color: ShellPalette.tertiaryText
                font: ShellFont.font(11)
            }
        }
    }

    // Made anew for each save shown, so every save starts with the viewer closed.
    Repeater {
        model: lookup.hasSave ? [lookup.shownSaveID] : []

        SavedDetailContent {
            objectName: "savedDetailContent"
            width: detail.width
            height: detail.height
            sample: lookup.savedSample
            judgeButton: detail.judgeButton
            onUnsave: lookup.unsave()
        }
    }
}
