import QtQuick
import QtQuick.Templates as T
import Vorla.Core
import Vorla.UiKit
import Vorla.LibraryUi

// The own designs of a navigation item as an inset list with alternating row backgrounds;
// the selected row is the window's selected design. Up and Down move it one row.
ListView {
    id: list

    required property LibraryContentModel content
    required property SampleContextMenu sampleMenu

    model: content.samples
    clip: true
    reuseItems: true
    boundsBehavior: Flickable.StopAtBounds
    keyNavigationEnabled: false
    activeFocusOnTab: true
    topMargin: 12
    bottomMargin: 12
    Accessible.role: Accessible.List

    T.ScrollBar.vertical: LibraryScrollBar {}

    Keys.onUpPressed: event => move(-1, event)
    Keys.onDownPressed: event => move(1, event)
    function move(offset, event) {
        event.accepted = true
        content.moveSampleSelection(offset)
        const row = content.selectedSampleRow()
        if (row >= 0)
            positionViewAtIndex(row, ListView.Contain)
    }

    delegate: T.AbstractButton {
        id: rowButton

        required property int index
        required property string entryID
        required property sample sample
        readonly property bool isSelected: list.content.selectedSampleID === entryID

        x: 20
        width: list.width - 40
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        padding: 8
        hoverEnabled: true
        focusPolicy: Qt.NoFocus
        Accessible.role: Accessible.ListItem
        Accessible.name: sample.name
        Accessible.selectable: true
        Accessible.selected: isSelected
        onClicked: list.content.selectSample(index)

        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: list.sampleMenu.openFor(rowButton.sample)
        }

        background: Rectangle {
            radius: 6
            color: rowButton.isSelected ? ShellPalette.accent
                   : rowButton.index % 2 === 1 ? ShellPalette.white3 : "transparent"
            opacity: rowButton.isSelected ? 0.35 : 1
        }
        contentItem: LibraryListRow {
            sample: rowButton.sample
        }
    }
}
