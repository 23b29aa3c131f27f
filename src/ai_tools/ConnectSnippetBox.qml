import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Vorla.UiKit

// A copyable piece of a setup step: selectable text (monospaced for commands and addresses)
// and a copy button that shows a check mark while the text is what was copied last.
Rectangle {
    id: root

    property string text
    property bool monospaced: false
    property bool isCopied: false

    signal copyRequested()

    implicitHeight: row.implicitHeight + 14
    radius: 8
    color: "#1d1d1d"
    border.width: 1
    border.color: "#2c2c2c"

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 6
        anchors.topMargin: 7
        anchors.bottomMargin: 7
        spacing: 10

        TextEdit {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 3
            text: root.text
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.WrapAnywhere
            color: ShellPalette.titleText
            selectionColor: ShellPalette.accent
            font.family: root.monospaced ? "monospace" : ShellFont.family
            font.pixelSize: 12
            activeFocusOnPress: false
            Accessible.role: Accessible.StaticText
            Accessible.name: root.text
        }

        T.AbstractButton {
            id: copyButton
            Layout.alignment: Qt.AlignTop
            implicitWidth: 22
            implicitHeight: 22
            hoverEnabled: true
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Button
            Accessible.name: (root.isCopied ? qsTr("Copied") : qsTr("Copy")) + " " + root.text
            onClicked: root.copyRequested()

            contentItem: Item {
                ShellGlyph {
                    anchors.centerIn: parent
                    name: root.isCopied ? "checkmark" : "doc.on.doc"
                    size: 11
                    color: ShellPalette.iconGlyph
                }
            }
            background: Rectangle {
                radius: 5
                color: copyButton.hovered ? ShellPalette.iconButtonHover : "transparent"
                ShellFocusRing {
                    shown: copyButton.visualFocus
                    cornerRadius: 5
                }
            }

            ShellTooltip {
                text: root.isCopied ? qsTr("Copied") : qsTr("Copy")
                isHovered: copyButton.hovered
            }
        }
    }
}
