import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// The account menu card. Every item first emits `dismiss`; "Settings…" then emits `settings`.
// The other items act by themselves through the functions the owner hands in: `openWindow(id)`
// and then the find-people request, `checkForUpdates()`, and for "Log Out" the "signed_out"
// event followed by `signOut()`.
T.Control {
    id: menu

    property var signOut: null
    property var checkForUpdates: null
    property var openWindow: null

    signal settings()
    signal dismiss()

    function chooseSettings() {
        dismiss()
        settings()
    }
    function chooseFindPeople() {
        dismiss()
        if (openWindow)
            openWindow("library")
        AccountMenuActions.openFindPeople()
    }
    function chooseCheckForUpdates() {
        dismiss()
        if (checkForUpdates)
            checkForUpdates()
    }
    function chooseLogOut() {
        dismiss()
        AccountMenuActions.trackSignedOut()
        if (signOut)
            signOut()
    }

    implicitWidth: 210
    implicitHeight: column.implicitHeight + topPadding + bottomPadding
    padding: 5

    Accessible.role: Accessible.PopupMenu

    component Entry: T.AbstractButton {
        id: entry
        property string systemImage

        width: parent ? parent.width : implicitWidth
        implicitHeight: Math.max(28, implicitContentHeight + 8)
        leftPadding: 8
        rightPadding: 8
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus

        Accessible.role: Accessible.MenuItem
        Accessible.name: text

        contentItem: Row {
            spacing: 8
            ShellGlyph {
                anchors.verticalCenter: parent.verticalCenter
                name: entry.systemImage
                size: 12
                color: entry.hovered || entry.visualFocus ? ShellPalette.white : ShellPalette.iconGlyph
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: entry.text
                color: entry.hovered || entry.visualFocus ? ShellPalette.white : ShellPalette.bodyText
                font: ShellFont.font(12.5)
            }
        }

        background: Rectangle {
            radius: 5
            color: entry.hovered || entry.visualFocus ? ShellPalette.accent : "transparent"
        }
    }

    contentItem: Column {
        id: column
        spacing: 1

        Entry { objectName: "settingsItem"; text: "Settings…"; systemImage: "gearshape"; onClicked: menu.chooseSettings() }
        Entry { objectName: "findPeopleItem"; text: "Find People"; systemImage: "person.2"; onClicked: menu.chooseFindPeople() }
        Entry { objectName: "updatesItem"; text: "Check for Updates…"; systemImage: "arrow.down.to.line"; onClicked: menu.chooseCheckForUpdates() }
        Rectangle {
            width: parent.width
            height: 9
            color: "transparent"
            Rectangle { anchors.centerIn: parent; width: parent.width - 12; height: 1; color: ShellPalette.white8 }
        }
        Entry { objectName: "logOutItem"; text: "Log Out"; systemImage: "power"; onClicked: menu.chooseLogOut() }
    }

    background: Rectangle {
        radius: 10
        color: ShellPalette.overlayCardFill
        border.width: 1
        border.color: ShellPalette.overlayCardBorder
    }
}
