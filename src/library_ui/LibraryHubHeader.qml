import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit
import Vorla.LibraryUi

// The hub's header: on All Saves the category chips ("All" and the categories; none when
// there are no categories), on an open portfolio project the way back to all projects.
// Inset 32 at the sides and 12 above and below, whether or not it holds anything.
Item {
    id: header

    required property LibraryContentModel content

    implicitHeight: (content.isAllSavesTab ? chips.implicitHeight * (chips.visible ? 1 : 0)
                                           : allProjects.implicitHeight) + 24

    ShellChips {
        id: chips
        objectName: "categoryChips"
        x: 32
        y: 12
        width: parent.width - 64
        visible: header.content.isAllSavesTab && options.length > 0
        options: header.content.categoryOptions
        onActivated: option => header.content.pickCategory(option)
    }

    // The chips write their selection on a click; the pane's filter stays what they show.
    Binding {
        target: chips
        property: "selection"
        value: header.content.categoryChipSelection
    }

    T.AbstractButton {
        id: allProjects
        implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
        implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
        objectName: "allProjectsButton"
        x: 32
        y: 12
        visible: header.content.isPortfolioTab
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        padding: 2
        text: "All projects"
        Accessible.role: Accessible.Button
        Accessible.name: text
        onClicked: header.content.showAllProjects()

        contentItem: Row {
            spacing: 6
            ShellGlyph {
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.left"
                size: 12
                weight: Font.DemiBold
                color: ShellPalette.secondaryText
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: allProjects.text
                color: ShellPalette.secondaryText
                font: ShellFont.font(13, Font.Medium)
            }
        }
        background: ShellFocusRing {
            shown: allProjects.visualFocus
            cornerRadius: 4
        }
    }
}
