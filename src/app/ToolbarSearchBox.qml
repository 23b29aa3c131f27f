import QtQuick
import Vorla.App
import Vorla.UiKit

// The title band's search box, 210 × 26: the magnifying glass, a field bound to the window's
// search text and focus, and a clear button while there is text.
Rectangle {
    id: box

    property LibraryViewModel viewModel

    implicitWidth: 210 + 18
    implicitHeight: Math.max(26, field.implicitHeight)
    radius: 7
    color: "#1d1d1d"
    border.width: 1
    border.color: viewModel && viewModel.isSearchFocused ? Qt.rgba(0x45 / 255, 0x87 / 255, 0xec / 255, 0.6) : "#282828"

    Connections {
        target: box.viewModel
        function onIsSearchFocusedChanged() {
            if (box.viewModel.isSearchFocused && !field.activeFocus)
                field.forceActiveFocus()
        }
    }

    Row {
        anchors.fill: parent
        anchors.leftMargin: 9
        anchors.rightMargin: 9
        spacing: 6

        ShellGlyph {
            anchors.verticalCenter: parent.verticalCenter
            name: "magnifyingglass"
            size: 11
            color: "#888888"
        }
        ShellTextField {
            id: field
            objectName: "searchField"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 11 - 6 - (clearButton.visible ? clearButton.width + 6 : 0)
            color: "#d8d8d8"
            font: ShellFont.font(12)
            placeholderText: box.viewModel ? box.viewModel.titleBand.searchPlaceholder : ""
            text: box.viewModel ? box.viewModel.searchText : ""
            background: null
            leftPadding: 0
            rightPadding: 0
            topPadding: 0
            bottomPadding: 0
            Accessible.name: placeholderText
            onTextEdited: box.viewModel.searchText = text
            onActiveFocusChanged: box.viewModel.isSearchFocused = activeFocus
        }
        T_ClearButton {
            id: clearButton
        }
    }

    component T_ClearButton: ShellIconButton {
        objectName: "clearSearchButton"
        anchors.verticalCenter: parent.verticalCenter
        visible: box.viewModel !== null && box.viewModel.searchText !== ""
        implicitWidth: 16
        implicitHeight: 16
        systemImage: "xmark.circle.fill"
        help: "Clear search"
        size: 11
        onClicked: box.viewModel.searchText = ""
    }
}
