import QtQuick
import Vorla.App
import Vorla.UiKit

// A QR code that leads to the companion iPhone app's App Store page, a caption, and a button
// that opens the page in the browser.
Column {
    id: card

    // The side of the square the code is drawn in.
    property real size: 148

    spacing: 12

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: card.size + 20
        height: card.size + 20
        radius: 12
        color: ShellPalette.white

        QRCodeImage {
            objectName: "qrCode"
            anchors.centerIn: parent
            width: card.size
            height: card.size
            url: IPhoneAppPromotion.appStoreURL
        }
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: "Scan with your iPhone camera"
        color: ShellPalette.mutedText
        font: ShellFont.font(12)
    }

    ShellGhostButton {
        objectName: "openAppStoreButton"
        anchors.horizontalCenter: parent.horizontalCenter
        text: "Open in the App Store"
        onClicked: IPhoneAppPromotion.openAppStore()
    }
}
