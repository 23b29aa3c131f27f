import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Vorla.UiKit

// A one-line search field, 34 high: magnifying glass, the text, and while there is text a
// clear button. `text` is read and written as the user types.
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
    implicitHeight: 34
    radius: 8
    color: ShellPalette.white6
    border.width: 1
    border.color: ShellPalette.white8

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

        T.TextField {
            id: field
            Layout.fillWidth: true
            Layout.fillHeight: true
            verticalAlignment: TextInput.AlignVCenter
            color: ShellPalette.titleText
            selectionColor: Qt.rgba(ShellPalette.accent.r, ShellPalette.accent.g, ShellPalette.accent.b, 0.5)
            selectedTextColor: ShellPalette.white
            placeholderText: root.placeholder
            placeholderTextColor: ShellPalette.mutedText
            font: ShellFont.font(13)
            selectByMouse: true
            leftPadding: 0
            rightPadding: 0
            Accessible.role: Accessible.EditableText
            Accessible.name: root.placeholder
            Keys.onEscapePressed: event => {
                if (text !== "") {
                    clear()
                } else {
                    event.accepted = false
                }
            }

            Text {
                anchors.fill: parent
                verticalAlignment: Text.AlignVCenter
                visible: field.text === "" && field.preeditText === ""
                text: field.placeholderText
                color: field.placeholderTextColor
                font: field.font
                elide: Text.ElideRight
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
