import QtQuick
import QtQuick.Templates as T
import Vorla.CaptureFlow
import Vorla.UiKit

// "Original app or website": names the product a reference shows, by an App Store search, a
// complete https link or a plain name. The caller binds `value` and reads it back from
// `onValueChanged`; everything else is the field's own. Search mode while `value` is no
// complete link; chip mode (the app or the bare link, with open and remove) while it is one.
//
// Keys in the search box: Return picks the highlighted app (or commits the text), the arrows
// move the highlight, Escape closes the list.
Column {
    id: root
    objectName: "appSourceField"

    property alias value: fieldModel.value
    readonly property AppSourceFieldModel model: fieldModel

    spacing: 6

    AppSourceFieldModel {
        id: fieldModel
    }

    Row {
        spacing: 4
        Text {
            text: "Original app or website"
            color: "#888888"
            font: ShellFont.font(11.5, Font.Medium)
        }
        Text {
            text: "· optional"
            color: Qt.rgba(0x88 / 255, 0x88 / 255, 0x88 / 255, 0.7)
            font: ShellFont.font(11.5)
        }
    }

    // Search mode: the box and, under it, the list.
    Rectangle {
        id: searchBox
        objectName: "appSourceSearchBox"
        visible: !fieldModel.isChipMode
        width: root.width
        height: 34
        radius: 8
        color: ShellPalette.white5
        border.width: 1
        border.color: searchField.activeFocus ? Qt.rgba(0x45 / 255, 0x87 / 255, 0xec / 255, 0.6) : ShellPalette.white8

        Row {
            x: 10
            width: parent.width - 20
            height: parent.height
            spacing: 8

            ShellGlyph {
                anchors.verticalCenter: parent.verticalCenter
                name: "magnifyingglass"
                size: 12
                color: "#888888"
            }
            ShellTextField {
                id: searchField
                objectName: "appSourceQuery"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 20 - (spinner.visible ? spinner.width + 8 : 0)
                placeholderText: "Search the App Store or paste a link"
                color: "#d8d8d8"
                text: fieldModel.query
                onTextEdited: fieldModel.query = text
                onActiveFocusChanged: fieldModel.isFocused = activeFocus

                Keys.onReturnPressed: fieldModel.submit()
                Keys.onEnterPressed: fieldModel.submit()
                Keys.onDownPressed: fieldModel.moveHighlightDown()
                Keys.onUpPressed: fieldModel.moveHighlightUp()
                Keys.onEscapePressed: event => {
                    event.accepted = fieldModel.showsDropdown
                    fieldModel.dismissList()
                }
            }
            ShellSpinner {
                id: spinner
                objectName: "appSourceSpinner"
                anchors.verticalCenter: parent.verticalCenter
                visible: fieldModel.isSearching
                width: 12
                height: 12
                color: "#888888"
            }
        }
    }
    // Committing takes the focus from the box.
    Connections {
        target: fieldModel
        function onIsFocusedChanged() {
            if (!fieldModel.isFocused && searchField.activeFocus)
                searchField.focus = false
        }
    }

    Rectangle {
        id: dropdown
        objectName: "appSourceDropdown"
        visible: !fieldModel.isChipMode && fieldModel.showsDropdown
        width: root.width
        height: visible ? list.implicitHeight + 8 : 0
        radius: 10
        color: ShellPalette.white4

        Column {
            id: list
            x: 4
            y: 4
            width: parent.width - 8

            AppSourceRow {
                objectName: "appSourceLinkRow"
                visible: fieldModel.showsLinkRow
                width: parent.width
                title: fieldModel.linkRowTitle
                subtitle: fieldModel.linkRowSubtitle
                showsLinkSymbol: true
                onClicked: fieldModel.commitLink()
            }
            Repeater {
                model: fieldModel.showsLinkRow ? [] : fieldModel.results
                AppSourceRow {
                    required property var modelData
                    required property int index
                    objectName: "appSourceResult" + index
                    width: list.width
                    title: modelData.name
                    subtitle: modelData.publisher
                    iconURL: modelData.iconURL
                    isHighlighted: index === fieldModel.active
                    onClicked: fieldModel.choose(index)
                }
            }
            Text {
                objectName: "appSourceStatus"
                visible: !fieldModel.showsLinkRow
                width: parent.width
                leftPadding: 10
                rightPadding: 10
                topPadding: 8
                bottomPadding: 8
                textFormat: Text.PlainText
                text: fieldModel.statusText
                color: "#888888"
                font: ShellFont.font(11.5)
                wrapMode: Text.Wrap
            }
            Rectangle {
                visible: !fieldModel.showsLinkRow && fieldModel.showsUseWithoutLink
                width: parent.width
                height: 1
                color: "#393939"
            }
            T.AbstractButton {
                id: useWithoutLink
                objectName: "appSourceUseWithoutLink"
                visible: !fieldModel.showsLinkRow && fieldModel.showsUseWithoutLink
                width: parent.width
                height: Math.max(32, useLabel.implicitHeight + 8)
                focusPolicy: Qt.NoFocus
                hoverEnabled: true
                text: fieldModel.useWithoutLinkTitle
                onClicked: fieldModel.useWithoutLink()
                Accessible.role: Accessible.Button
                Accessible.name: text

                contentItem: Text {
                    id: useLabel
                    leftPadding: 10
                    rightPadding: 10
                    verticalAlignment: Text.AlignVCenter
                    textFormat: Text.PlainText
                    text: useWithoutLink.text
                    color: "#d8d8d8"
                    font: ShellFont.font(12)
                    elide: Text.ElideRight
                }
            }
        }
    }

    // Chip mode: the app or the bare link.
    Rectangle {
        objectName: "appSourceChip"
        visible: fieldModel.isChipMode
        width: root.width
        height: chipRow.implicitHeight + 16
        radius: 10
        color: ShellPalette.white5

        Row {
            id: chipRow
            x: 10
            y: 8
            width: parent.width - 20
            spacing: 10

            Rectangle {
                width: 34
                height: 34
                radius: 8
                color: ShellPalette.white5
                anchors.verticalCenter: parent.verticalCenter
                readonly property bool hasIcon: fieldModel.chipIconURL.toString() !== ""

                ShellGlyph {
                    anchors.centerIn: parent
                    visible: !parent.hasIcon
                    name: "link"
                    size: 13
                    color: "#888888"
                }
                StorageAsyncImage {
                    objectName: "chipIcon"
                    anchors.fill: parent
                    visible: parent.hasIcon
                    url: parent.hasIcon ? fieldModel.chipIconURL : ""
                    maxPixelSize: 68
                    cornerRadius: 8

                    Rectangle {
                        anchors.fill: parent
                        visible: parent.phase !== StorageAsyncImage.Success
                        radius: 8
                        color: "#262626"
                    }
                }
            }
            T.AbstractButton {
                id: chipLink
                objectName: "appSourceChipLink"
                width: chipRow.width - 34 - 26 - 20
                height: chipText.implicitHeight
                anchors.verticalCenter: parent.verticalCenter
                hoverEnabled: true
                onClicked: fieldModel.openChipLink()
                Accessible.role: Accessible.Link
                Accessible.name: fieldModel.chipTitle

                contentItem: Column {
                    id: chipText
                    spacing: 1
                    Text {
                        objectName: "appSourceChipTitle"
                        width: chipLink.width
                        textFormat: Text.PlainText
                        text: fieldModel.chipTitle
                        color: "#f8f8f8"
                        font: ShellFont.font(13, Font.Medium)
                        elide: Text.ElideRight
                    }
                    Text {
                        objectName: "appSourceChipSubtitle"
                        width: chipLink.width
                        textFormat: Text.PlainText
                        text: fieldModel.chipSubtitle
                        color: "#888888"
                        font: ShellFont.font(11.5)
                        elide: Text.ElideRight
                    }
                }

                ShellTooltip {
                    text: fieldModel.chipTooltip
                    isHovered: chipLink.hovered
                }
            }
            ShellIconButton {
                objectName: "appSourceRemove"
                anchors.verticalCenter: parent.verticalCenter
                systemImage: "xmark"
                help: "Remove"
                size: 10.5
                tooltipPlacement: ShellTooltipPlacement.Below
                onClicked: fieldModel.remove()
            }
        }
    }

    Text {
        objectName: "appSourceMessage"
        width: root.width
        textFormat: Text.PlainText
        text: fieldModel.message
        color: fieldModel.isErrorMessage ? "#ff8a80" : "#888888"
        font: ShellFont.font(11.5)
        wrapMode: Text.Wrap
    }
}
