import QtQuick
import QtQuick.Templates as T
import Vorla.Core
import Vorla.Reference
import Vorla.ReferenceUi
import Vorla.UiKit

// The Annotations tab: the user's private notes on the design, numbered as their pins, the add
// button that starts placing a pin, and the error line (hidden while a note is open).
Item {
    id: root

    property ReferenceStore store
    readonly property alias rows: rows

    ReferenceNoteRows {
        id: rows
        store: root.store
    }

    Row {
        id: header
        x: 20
        y: 18
        spacing: 6
        ShellGlyph {
            anchors.verticalCenter: parent.verticalCenter
            name: "lock"
            size: 10.5
            color: "#888888"
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "Only you · Shapes your Vorla profile"
            color: "#888888"
            font: ShellFont.font(12.5)
        }
    }

    T.AbstractButton {
        id: addButton
        objectName: "addAnnotation"
        x: 16
        y: header.y + header.height + 12
        width: root.width - 32
        height: Math.max(40, addLabel.implicitHeight + 16)
        text: rows.addButtonTitle
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: text
        onClicked: root.store.startPlacingPin()
        background: Rectangle {
            radius: 12
            color: "#262626"
            ShellFocusRing { shown: addButton.visualFocus; cornerRadius: 12 }
        }
        contentItem: Item {
            Row {
                id: addLabel
                anchors.centerIn: parent
                spacing: 6
                ShellGlyph {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "plus"
                    size: 11
                    weight: Font.DemiBold
                    color: "#f8f8f8"
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: addButton.text
                    color: "#f8f8f8"
                    font: ShellFont.font(13, Font.Medium)
                }
            }
        }
    }

    ListView {
        id: list
        objectName: "noteList"
        x: 10
        y: addButton.y + addButton.height + 10
        width: root.width - 20
        height: (errorLine.visible ? errorLine.y : root.height) - y
        clip: true
        spacing: 2
        bottomMargin: 16
        model: rows
        boundsBehavior: Flickable.StopAtBounds
        keyNavigationEnabled: true
        activeFocusOnTab: true
        delegate: ReferenceNoteRow {
            width: list.width
            store: root.store
            noteRows: rows
        }
        add: Transition {
            enabled: !MotionPreference.reduceMotion
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.OutCubic }
        }
        remove: Transition {
            enabled: !MotionPreference.reduceMotion
            NumberAnimation { property: "opacity"; to: 0; duration: 200; easing.type: Easing.OutCubic }
        }

        ShellSpinner {
            objectName: "notesSpinner"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 40
            width: 16
            height: 16
            visible: rows.showsSpinner
        }
        ReferenceEmptyState {
            objectName: "notesEmpty"
            width: list.width
            visible: rows.showsEmptyState
            icon: "mappin.and.ellipse"
            title: "What do you like here?"
            message: rows.emptyMessage
        }
    }

    Text {
        id: errorLine
        objectName: "notesError"
        x: 20
        width: root.width - 40
        y: root.height - 12 - height
        visible: rows.showsError
        textFormat: Text.PlainText
        text: rows.errorText
        color: "#ff8a80"
        font: ShellFont.font(12)
        wrapMode: Text.Wrap
    }
}
