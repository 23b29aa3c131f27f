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

    // The row holds its design in C++ (the list writes it there from the model's typed role for
    // each design a reused row is given) and hands it on to the row's image in C++ too: a
    // binding would copy every design it read into a JavaScript object, garbage the engine then
    // collects in the middle of a scroll.
    delegate: LibraryGridTile {
        id: cell

        required property int index
        required property string entryID
        required sample
        readonly property bool isSelected: list.content.selectedSampleID === entryID

        width: list.width
        height: rowButton.implicitHeight

        // On the row rather than in its button: inside the button, a right click clicked the
        // button too and selected the design besides opening its menu.
        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: list.sampleMenu.openFor(cell.sample)
        }

        T.AbstractButton {
            id: rowButton

            x: 20
            width: cell.width - 40
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            padding: 8
            hoverEnabled: true
            focusPolicy: Qt.NoFocus
            Accessible.role: Accessible.ListItem
            Accessible.name: listRow.name
            Accessible.selectable: true
            Accessible.selected: cell.isSelected
            onClicked: list.content.selectSample(cell.index)

            background: Rectangle {
                radius: 6
                color: cell.isSelected ? ShellPalette.accent
                       : cell.index % 2 === 1 ? ShellPalette.white3 : "transparent"
                opacity: cell.isSelected ? 0.35 : 1
            }
            contentItem: LibraryListRow {
                id: listRow

                TileSampleFeed {
                    tile: cell
                    image: listRow.loader
                }
            }
        }
    }
}
