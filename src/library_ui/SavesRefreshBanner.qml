import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Vorla.UiKit

// Above All Saves while the saves failed to refresh: the notice, the failure as its tooltip,
// and "Retry".
Item {
    id: banner

    property string error
    signal retry()

    implicitHeight: Math.max(row.implicitHeight, 16) + 16
    implicitWidth: row.implicitWidth + 40

    HoverHandler { id: hover }
    ShellTooltip {
        text: banner.error
        isHovered: hover.hovered
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 8

        ShellGlyph {
            name: "exclamationmark.circle"
            size: 12
            color: ShellPalette.secondaryText
        }
        Text {
            Layout.fillWidth: true
            text: "Community saves couldn’t refresh"
            color: ShellPalette.secondaryText
            font: ShellFont.font(12)
            elide: Text.ElideRight
        }
        T.AbstractButton {
            id: retryButton
            implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
            implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
            objectName: "savesRetryButton"
            text: "Retry"
            hoverEnabled: true
            focusPolicy: Qt.StrongFocus
            padding: 2
            Accessible.role: Accessible.Button
            Accessible.name: text
            onClicked: banner.retry()
            contentItem: Text {
                textFormat: Text.PlainText
                text: retryButton.text
                color: retryButton.hovered ? ShellPalette.titleText : ShellPalette.accent
                font: ShellFont.font(12, Font.Medium)
            }
            background: ShellFocusRing {
                shown: retryButton.visualFocus
                cornerRadius: 4
            }
        }
    }
}
