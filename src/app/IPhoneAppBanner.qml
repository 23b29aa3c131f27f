import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Vorla.Account
import Vorla.App
import Vorla.UiKit

// Invites a signed-in user who has not used the companion iPhone app to get it: a row with the
// phone, two lines, "Get the app" (which opens the QR card in a popover) and a cross that
// dismisses the banner for this user on this computer for good. The status loads while the
// banner is on screen, whether the row shows or not.
Item {
    id: banner

    property AuthManager authManager
    // The shared status unless set (previews and tests hand in their own).
    property IPhoneAppStatus status
    readonly property alias bannerState: bannerState

    implicitWidth: rowLoader.item ? rowLoader.item.implicitWidth : 0
    implicitHeight: rowLoader.item ? rowLoader.item.implicitHeight + 24 : 0

    IPhoneAppBannerState {
        id: bannerState
        authManager: banner.authManager
        status: banner.status
        active: banner.visible
    }

    Loader {
        id: rowLoader
        width: parent.width
        active: bannerState.shouldShow
        sourceComponent: bannerRow
        onLoaded: bannerState.recordViewed()
    }

    Component {
        id: bannerRow

        Rectangle {
            objectName: "iphoneBannerRow"
            implicitWidth: content.implicitWidth + 22
            implicitHeight: content.implicitHeight + 20
            radius: 14
            color: ShellPalette.white4
            border.width: 1
            border.color: ShellPalette.white6

            RowLayout {
                id: content
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 10
                anchors.topMargin: 10
                anchors.bottomMargin: 10
                spacing: 14

                Rectangle {
                    Layout.preferredWidth: 36
                    Layout.preferredHeight: 36
                    Layout.alignment: Qt.AlignVCenter
                    radius: 10
                    color: ShellPalette.white6

                    ShellGlyph {
                        anchors.centerIn: parent
                        name: "iphone"
                        size: 17
                        color: ShellPalette.titleText
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.maximumWidth: Math.max(title.implicitWidth, caption.implicitWidth)
                    Layout.alignment: Qt.AlignVCenter
                    spacing: 2

                    Text {
                        id: title
                        Layout.fillWidth: true
                        text: "Get Vorla for iPhone"
                        color: ShellPalette.titleText
                        font: ShellFont.font(13, Font.DemiBold)
                    }
                    Text {
                        id: caption
                        Layout.fillWidth: true
                        text: "Save designs from any app on your phone. They land here, in the same library."
                        color: ShellPalette.mutedText
                        font: ShellFont.font(12)
                        wrapMode: Text.Wrap
                    }
                }

                Item {
                    Layout.fillWidth: true
                    Layout.minimumWidth: 12
                }

                ShellButton {
                    id: getButton
                    objectName: "getTheAppButton"
                    Layout.alignment: Qt.AlignVCenter
                    kind: ShellButtonStyle.Secondary
                    text: "Get the app"
                    onClicked: bannerState.showCode()

                    T.Popup {
                        id: codePopover
                        objectName: "iphoneCodePopover"
                        implicitWidth: implicitContentWidth + leftPadding + rightPadding
                        implicitHeight: implicitContentHeight + topPadding + bottomPadding
                        x: (getButton.width - width) / 2
                        y: getButton.height + 10
                        padding: 20
                        margins: 8 // kept inside the window
                        focus: true
                        closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent
                        onClosed: bannerState.showsCode = false

                        background: Rectangle {
                            radius: 10
                            color: ShellPalette.overlayCardFill

                            Rectangle {
                                // the arrow, pointing up at the button
                                width: 14
                                height: 14
                                rotation: 45
                                x: getButton.width / 2 - codePopover.x - width / 2
                                y: -6
                                color: ShellPalette.overlayCardFill
                            }
                        }
                        contentItem: IPhoneAppQRCard {
                            size: 148
                        }

                        Connections {
                            target: bannerState
                            function onShowsCodeChanged() {
                                if (bannerState.showsCode)
                                    codePopover.open()
                                else
                                    codePopover.close()
                            }
                        }
                        Component.onCompleted: if (bannerState.showsCode) open()
                    }
                }

                ShellIconButton {
                    objectName: "dismissButton"
                    Layout.alignment: Qt.AlignVCenter
                    systemImage: "xmark"
                    help: "Dismiss"
                    size: 10.5
                    tooltipPlacement: ShellTooltipPlacement.Below
                    onClicked: bannerState.dismiss()
                }
            }
        }
    }
}
