import QtQuick
import QtQuick.Layouts
import Vorla.UiKit

// A one-line search field, 34 high (taller when the desktop enlarges text): magnifying glass,
// the text, and while there is text a clear button. `text` is read and written as the user
// types; the field has the kit's Cut / Copy / Paste / Select All menu.
Rectangle {
    id: root

    property string placeholder
    property alias text: field.text
    readonly property bool focused: field.activeFocus

    function clear() {
        field.clear()
        field.forceActiveFocus()
    }

    implicitWidth: 240
    implicitHeight: Math.max(34, field.implicitHeight + 12)
    radius: 8
    color: ShellPalette.white6
    border.width: 1
    border.color: ShellPalette.white8

    // A click anywhere in the frame (the glass, the margins) gives the text the keyboard, as a
    // click on the text does.
    TapHandler {
        onTapped: field.forceActiveFocus()
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 4
        spacing: 7

        ShellGlyph {
            name: "magnifyingglass"
            size: 12
            color: ShellPalette.mutedText
        }

        ShellTextField {
            id: field
            Layout.fillWidth: true
            Layout.fillHeight: true
            color: ShellPalette.titleText
            placeholderText: root.placeholder
            Keys.onEscapePressed: event => {
                if (text !== "") {
                    clear()
                } else {
                    event.accepted = false
                }
            }
        }

        ShellIconButton {
            objectName: "clearButton"
            visible: root.text !== ""
            systemImage: "xmark"
            help: qsTr("Clear search")
            size: 10
            onClicked: root.clear()
        }
    }
}
