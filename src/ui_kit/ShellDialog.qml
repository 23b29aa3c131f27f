import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Vorla.UiKit

// The chrome of a modal sheet: title and optional subtitle, a close control, the scrolling
// content (at most 680 high), the error line (`errorMessage`, wrapped across the sheet's width
// while it is not empty) and a footer with a leading and a trailing part. The close control and
// the Escape key close it; `dismissed` follows every close.
T.Popup {
    id: dialog

    property string title
    property string subtitle
    default property alias content: body.data
    property alias leading: leadingBar.data
    property alias trailing: trailingBar.data
    property string errorMessage
    readonly property real maximumContentHeight: 680

    signal dismissed()

    width: 480
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    modal: true
    focus: true
    padding: 0
    closePolicy: T.Popup.CloseOnEscape
    anchors.centerIn: T.Overlay.overlay

    onClosed: dismissed()

    T.Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.45)
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 120 }
    }

    background: Item {
        ShellShadow {
            anchors.fill: sheet
            cornerRadius: sheet.radius
            blur: 18
            offsetY: 3
            color: Qt.rgba(0, 0, 0, 0.45)
        }

        Rectangle {
            id: sheet
            anchors.fill: parent
            radius: 12
            color: ShellPalette.overlayCardFill
            border.width: 1
            border.color: ShellPalette.overlayCardBorder
        }
    }

    contentItem: ColumnLayout {
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 14
            Layout.topMargin: 16
            Layout.bottomMargin: 12
            spacing: 12

            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 3

                Text {
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: dialog.title
                    color: ShellPalette.titleText
                    font: ShellFont.font(14, Font.DemiBold)
                    elide: Text.ElideRight
                    Accessible.role: Accessible.Heading
                }

                Text {
                    Layout.fillWidth: true
                    visible: dialog.subtitle !== ""
                    textFormat: Text.PlainText
                    text: dialog.subtitle
                    color: ShellPalette.mutedText
                    font: ShellFont.font(12)
                    wrapMode: Text.Wrap
                }
            }

            ShellIconButton {
                objectName: "sheetCloseButton"
                Layout.alignment: Qt.AlignTop
                systemImage: "xmark"
                help: qsTr("Close  esc")
                size: 11
                tooltipPlacement: ShellTooltipPlacement.Below
                onClicked: dialog.close()
            }
        }

        Flickable {
            id: scroller
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(contentHeight, dialog.maximumContentHeight)
            contentWidth: width
            contentHeight: body.implicitHeight + 4
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: body
                x: 20
                width: scroller.width - 40
                spacing: 16
            }

            T.ScrollBar.vertical: T.ScrollBar {
                id: scrollBar
                policy: scroller.contentHeight > scroller.height ? T.ScrollBar.AsNeeded : T.ScrollBar.AlwaysOff
                padding: 2
                contentItem: Rectangle {
                    implicitWidth: 6
                    radius: 3
                    color: ShellPalette.white12
                    opacity: scrollBar.active ? 1 : 0
                    Behavior on opacity { NumberAnimation { duration: 150 } }
                }
            }
        }

        ShellFormError {
            objectName: "sheetErrorLine"
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 12
            visible: dialog.errorMessage !== ""
            message: dialog.errorMessage
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.topMargin: 16
            implicitHeight: 1
            visible: footer.visible
            color: ShellPalette.white6
        }

        RowLayout {
            id: footer
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            visible: leadingBar.children.length > 0 || trailingBar.children.length > 0
            spacing: 8

            Row {
                id: leadingBar
                spacing: 8
            }

            Item { Layout.fillWidth: true }

            Row {
                id: trailingBar
                spacing: 8
            }
        }

        Item {
            implicitHeight: 16
            visible: !footer.visible
        }
    }
}
