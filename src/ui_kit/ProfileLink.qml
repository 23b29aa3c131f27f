import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// An author's name. With a `username` it is a link that opens the person's public profile page
// in the browser (the page's address is its tooltip); without one it is plain text.
T.AbstractButton {
    id: control

    property string name
    property string username
    property color color: ShellPalette.bodyText
    property real fontSize: 12.5
    property int fontWeight: Font.Medium
    readonly property bool isLink: username !== ""
    readonly property url profileURL: isLink ? ProfileURL.forUsername(username) : ""

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight
    padding: 0
    enabled: isLink
    hoverEnabled: isLink
    focusPolicy: isLink ? Qt.StrongFocus : Qt.NoFocus

    Accessible.role: isLink ? Accessible.Link : Accessible.StaticText
    Accessible.name: name

    onClicked: if (isLink) DesktopActions.openUrl(profileURL)

    contentItem: Text {
        id: label
        textFormat: Text.PlainText
        text: control.name
        color: control.color
        font: ShellFont.font(control.fontSize, control.fontWeight)
        elide: Text.ElideRight

        Rectangle {
            visible: control.isLink && control.hovered
            y: label.baselineOffset + 2
            width: Math.min(label.contentWidth, label.width)
            height: 1
            color: label.color
        }
    }

    HoverHandler {
        enabled: control.isLink
        cursorShape: Qt.PointingHandCursor
    }

    ShellTooltip {
        text: control.isLink ? "Open " + control.profileURL.toString() : ""
        placement: ShellTooltipPlacement.Below
        isHovered: control.hovered
    }
}
