import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Vorla.App
import Vorla.UiKit

// The 40-pt band across the top of the main window: the history arrows and sidebar toggle
// beside the window buttons, the page's title row, the library tools, the search box and the
// upload button; the reference bar while a reference page is open. Empty areas let the
// window chrome beneath move and zoom the window. The controls keep clear of the window
// buttons at either end (the chrome's insets, handed in by the view).
Item {
    id: band

    property LibraryViewModel viewModel
    readonly property LibraryViewModel m: viewModel
    // The reference bar's actions, which the window hands in; shown while a reference is open.
    property Component referenceActions
    // Room the window buttons take at each end of the band.
    property real leadingChromeInset: 0
    property real trailingChromeInset: 0
    // The leading controls move right as far as window buttons on the left need: the back
    // arrow's edge (87) is where they may end.
    readonly property real leadShift: Math.max(0, leadingChromeInset - 87)

    implicitHeight: 40

    // Ctrl+[ and Ctrl+] go to whichever back and forward control the band shows. In the
    // settings the settings sidebar takes Ctrl+[ (two enabled shortcuts would block each other).
    Shortcut {
        sequences: ["Ctrl+["]
        context: Qt.WindowShortcut
        enabled: band.m.selectedCaseName !== "settings"
        onActivated: band.m.titleBand.backShortcut()
    }
    Shortcut {
        sequences: ["Ctrl+]"]
        context: Qt.WindowShortcut
        onActivated: band.m.titleBand.forwardShortcut()
    }
    Shortcut {
        sequences: ["Ctrl+Meta+S"]
        context: Qt.WindowShortcut
        enabled: band.m.titleBand.showsSidebarToggle
        onActivated: band.m.toggleSidebar()
    }

    // History arrows and the sidebar toggle at fixed centres.
    ShellIconButton {
        objectName: "backButton"
        visible: band.m.titleBand.showsHistoryArrows
        x: band.leadShift + 100 - width / 2
        anchors.verticalCenter: parent.verticalCenter
        systemImage: "arrow.left"
        help: "Back  Ctrl+["
        size: 13
        isEnabled: band.m.history.canGoBack
        onClicked: band.m.goBack()
    }
    ShellIconButton {
        objectName: "forwardButton"
        visible: band.m.titleBand.showsHistoryArrows
        x: band.leadShift + 129.5 - width / 2
        anchors.verticalCenter: parent.verticalCenter
        systemImage: "arrow.right"
        help: "Forward  Ctrl+]"
        size: 13
        isEnabled: band.m.history.canGoForward
        onClicked: band.m.goForward()
    }
    ShellIconButton {
        objectName: "sidebarToggle"
        visible: band.m.titleBand.showsSidebarToggle
        x: band.leadShift + band.m.titleBand.sidebarToggleX - width / 2
        anchors.verticalCenter: parent.verticalCenter
        systemImage: "vorla-sidebar"
        help: band.m.titleBand.sidebarToggleHelp
        size: 12.5
        onClicked: band.m.toggleSidebar()
    }

    // Leading group: the reference back button or the title row.
    Loader {
        objectName: "leadingGroup"
        x: band.leadShift + Math.max(0, band.m.titleBand.leadingInset)
        anchors.verticalCenter: parent.verticalCenter
        active: band.m.titleBand.leadingGroup !== ToolbarLayout.LeadingGroup.Nothing
        sourceComponent: band.m.titleBand.leadingGroup === ToolbarLayout.LeadingGroup.ReferenceBack ? referenceBack
                                                                                                    : titleRow
    }

    Component {
        id: titleRow
        Row {
            spacing: 6
            ShellIconButton {
                objectName: "titleLeadButton"
                visible: band.m.titleBand.titleLead !== ToolbarLayout.TitleLead.Glyph
                anchors.verticalCenter: parent.verticalCenter
                systemImage: "chevron.left"
                size: 14
                readonly property bool returnsToJudgment:
                    band.m.titleBand.titleLead === ToolbarLayout.TitleLead.JudgmentReturn
                help: returnsToJudgment ? "Save draft and return to Design Judgment  Ctrl+[" : "Back  Ctrl+["
                isEnabled: returnsToJudgment ? !band.m.judgmentStore.isWorking : band.m.titleBand.uploadBackEnabled
                onClicked: band.m.titleBand.backShortcut()
            }
            Item {
                visible: band.m.titleBand.titleLead === ToolbarLayout.TitleLead.Glyph
                width: 26
                height: 26
                anchors.verticalCenter: parent.verticalCenter
                ShellGlyph {
                    objectName: "pageIcon"
                    anchors.centerIn: parent
                    name: band.m.titleBand.pageIcon
                    size: 14
                    color: "#e2e2e2"
                }
            }
            Text {
                objectName: "pageTitle"
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: 2
                textFormat: Text.PlainText
                text: band.m.pageTitle
                color: "#f8f8f8"
                font: ShellFont.font(12.5, Font.Medium)
                elide: Text.ElideRight
                width: Math.min(implicitWidth, 320)
                Accessible.role: Accessible.TitleBar
            }
        }
    }

    Component {
        id: referenceBack
        T.AbstractButton {
            id: button
            objectName: "referenceBackButton"
            hoverEnabled: true
            focusPolicy: Qt.StrongFocus
            padding: 4
            Accessible.role: Accessible.Button
            Accessible.name: "Back  Ctrl+["
            onClicked: band.m.leaveReference()
            implicitWidth: implicitContentWidth + leftPadding + rightPadding
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            onWidthChanged: band.m.titleBand.referenceLeadingExtent = x + width + band.m.titleBand.leadingInset + band.leadShift
            Component.onCompleted: band.m.titleBand.referenceLeadingExtent = width + band.m.titleBand.leadingInset + band.leadShift
            contentItem: Row {
                spacing: 5
                ShellGlyph {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron.left"
                    size: 11
                    weight: Font.DemiBold
                    color: button.hovered ? "#f8f8f8" : "#b8b8b8"
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: band.m.reference ? band.m.reference.entryOrigin : ""
                    color: button.hovered ? "#f8f8f8" : "#b8b8b8"
                    font: ShellFont.font(12.5, Font.Medium)
                }
            }
            background: Rectangle {
                radius: 6
                color: button.hovered ? ShellPalette.iconButtonHover : "transparent"
                ShellFocusRing { shown: button.visualFocus; cornerRadius: 6 }
            }
            ShellTooltip { text: "Back  Ctrl+["; isHovered: button.hovered || button.visualFocus }
        }
    }

    // The reference title, centred and bounded by the controls at both sides.
    Text {
        objectName: "referenceTitle"
        visible: band.m.reference !== null && band.m.titleBand.referenceTitleWidth > 0
        anchors.centerIn: parent
        width: Math.min(implicitWidth, band.m.titleBand.referenceTitleWidth)
        textFormat: Text.PlainText
        text: band.m.reference ? band.m.reference.title : ""
        color: "#f8f8f8"
        font: ShellFont.font(13, Font.DemiBold)
        elide: Text.ElideRight
    }

    // Trailing group: library tools, search box and upload button.
    Row {
        id: trailing
        objectName: "trailingGroup"
        anchors.right: parent.right
        anchors.rightMargin: Math.max(10, band.trailingChromeInset)
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        ShellIconButton {
            objectName: "newItemButton"
            visible: band.m.titleBand.newItem !== ToolbarLayout.NewItem.None
            anchors.verticalCenter: parent.verticalCenter
            systemImage: "plus"
            size: 14
            help: band.m.titleBand.newItem === ToolbarLayout.NewItem.Project ? "New project" : "New collection"
            onClicked: band.m.titleBand.newItem === ToolbarLayout.NewItem.Project ? band.m.createProject()
                                                                                  : band.m.createCollection()
        }
        ShellIconButton {
            objectName: "viewModeButton"
            visible: band.m.titleBand.showsViewTools
            anchors.verticalCenter: parent.verticalCenter
            size: 14
            systemImage: band.m.isListMode ? "square.grid.2x2" : "list.bullet"
            help: band.m.isListMode ? "Show as grid" : "Show as list"
            onClicked: band.m.toggleViewMode()
        }
        ShellIconButton {
            id: sortButton
            objectName: "sortButton"
            visible: band.m.titleBand.showsViewTools
            anchors.verticalCenter: parent.verticalCenter
            systemImage: "arrow.up.arrow.down"
            help: "Sort references"
            onClicked: sortMenu.popup(sortButton, 0, sortButton.height + 4)

            ShellMenu {
                id: sortMenu
                Repeater {
                    model: band.m.sortOptions()
                    delegate: ShellMenuItem {
                        required property string modelData
                        text: modelData
                        checkable: true
                        checked: band.m.sortOrderLabel === modelData
                        onTriggered: band.m.setSortOrderLabel(modelData)
                    }
                }
            }
        }
        ToolbarSearchBox {
            objectName: "searchBox"
            visible: band.m.titleBand.showsSearch
            anchors.verticalCenter: parent.verticalCenter
            viewModel: band.m
        }
        Item {
            visible: band.m.titleBand.showsSearch
            width: 6
            height: 1
        }
        Loader {
            objectName: "referenceActions"
            active: band.m.reference !== null && band.referenceActions !== null
            visible: active
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: band.referenceActions
            onWidthChanged: band.m.titleBand.referenceActionsWidth = active ? width + Math.max(10, band.trailingChromeInset) - 10 : 0
            onActiveChanged: if (!active) band.m.titleBand.referenceActionsWidth = 0
        }
        ShellUploadButton {
            objectName: "uploadButton"
            visible: band.m.titleBand.showsUploadButton
            anchors.verticalCenter: parent.verticalCenter
            title: band.m.titleBand.uploadButtonTitle
            onClicked: band.m.titleBand.uploadButtonAction()
        }
    }
}
