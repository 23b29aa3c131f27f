import QtQuick
import Vorla.UiKit

// Stands in for a page whose own view has not been built yet: its title and a short note, so
// the window's navigation can be used end to end meanwhile.
Rectangle {
    id: root

    // The page's type name ("DiscoverView"), for finding it in tests and views.
    property string pageName
    property string title
    property string note
    // The values the page would be built with.
    property var pageArguments: ({})

    objectName: pageName
    color: ShellPalette.pageBackground
    Accessible.role: Accessible.Pane
    Accessible.name: title

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 8

        Text {
            width: parent.width
            text: root.title
            color: ShellPalette.titleText
            font: ShellFont.font(17, Font.DemiBold)
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            Accessible.role: Accessible.Heading
        }
        Text {
            width: parent.width
            visible: text !== ""
            text: root.note
            color: ShellPalette.mutedText
            font: ShellFont.font(13)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }
}
