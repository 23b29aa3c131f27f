import QtQuick
import Vorla.UiKit

// The Cut / Copy / Paste / Select All menu of a text field. Declared inside the field (its
// `target`, a TextInput, TextEdit or a TextField / TextArea template): a right click opens it
// at the pointer, and the field hands its key presses to handleKey() so that the Menu key
// and Shift+F10 open it at the cursor. The keys Ctrl+X, Ctrl+C, Ctrl+V and Ctrl+A are the
// field's own; the menu shows them. The menu is made on first use.
Item {
    id: root

    property Item target: parent
    // While the menu is open the field keeps its selection (bind the field's
    // persistentSelection to it): the menu takes the keyboard focus.
    readonly property bool opened: menu !== null && menu.visible
    property ShellMenu menu: null

    readonly property bool isSecret: target !== null && target.echoMode !== undefined
                                     && target.echoMode !== TextInput.Normal
    readonly property bool hasSelection: target !== null && target.selectedText !== ""
    readonly property bool canCut: hasSelection && !isSecret && !target.readOnly
    readonly property bool canCopy: hasSelection && !isSecret
    readonly property bool canPaste: target !== null && !target.readOnly && target.canPaste
    readonly property bool canSelectAll: target !== null && target.length > 0
                                         && target.selectionEnd - target.selectionStart < target.length

    // Opens the menu at (x, y) in the field.
    function open(x, y) {
        if (!target || !target.enabled)
            return
        target.forceActiveFocus(Qt.PopupFocusReason)
        if (!menu)
            menu = menuComponent.createObject(target)
        menu.popup(target, x, y)
    }

    // Opens the menu for the Menu key and Shift+F10, which it accepts; every other key is
    // left to the field.
    function handleKey(event) {
        const menuKey = event.key === Qt.Key_Menu
                        || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier) !== 0)
        event.accepted = menuKey
        if (menuKey) {
            const cursor = target.cursorRectangle
            open(cursor.x, cursor.y + cursor.height)
        }
    }

    anchors.fill: parent

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: eventPoint => root.open(eventPoint.position.x, eventPoint.position.y)
    }

    Component {
        id: menuComponent

        ShellMenu {
            // Focus goes back to the field, unless a press outside the menu gave it to
            // something else.
            onClosed: {
                const window = root.target.Window.window
                const focused = root.target.Window.activeFocusItem
                if (window && (!focused || focused === window.contentItem))
                    root.target.forceActiveFocus(Qt.PopupFocusReason)
            }
            ShellMenuItem {
                objectName: "cut"
                text: qsTr("Cut")
                shortcut: qsTr("Ctrl+X")
                enabled: root.canCut
                onTriggered: root.target.cut()
            }
            ShellMenuItem {
                objectName: "copy"
                text: qsTr("Copy")
                shortcut: qsTr("Ctrl+C")
                enabled: root.canCopy
                onTriggered: root.target.copy()
            }
            ShellMenuItem {
                objectName: "paste"
                text: qsTr("Paste")
                shortcut: qsTr("Ctrl+V")
                enabled: root.canPaste
                onTriggered: root.target.paste()
            }
            ShellMenuSeparator {}
            ShellMenuItem {
                objectName: "selectAll"
                text: qsTr("Select All")
                shortcut: qsTr("Ctrl+A")
                enabled: root.canSelectAll
                onTriggered: root.target.selectAll()
            }
        }
    }
}
