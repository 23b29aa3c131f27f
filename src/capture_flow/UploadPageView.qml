import QtQuick
import Vorla.Capture
import Vorla.CaptureFlow
import Vorla.Library
import Vorla.UiKit

// The main window's upload page: drop, paste or choose one image, or capture a region of the
// screen. While a capture flow is under way the page gives its whole area to the capture
// panel. In the first session it invites the first upload (introduction mode) and offers to
// skip ahead.
Rectangle {
    id: root
    objectName: "UploadPageView"

    required property CaptureManager captureManager
    property bool isIntroduction: false
    property int introductoryRatingCount: 0
    // Handed on to the capture panel.
    property QtObject cloudSyncService
    property QtObject libraryStore
    property PortfolioService portfolioService

    // "Explore Vorla first".
    signal skipIntroduction()

    readonly property UploadPage page: uploadPage
    readonly property bool isCaptureFlowActive: uploadPage.isCaptureFlowActive

    color: "#181818"
    Accessible.role: Accessible.Pane
    Accessible.name: "Upload"

    UploadPage {
        id: uploadPage
        captureManager: root.captureManager
    }

    Loader {
        objectName: "uploadCaptureFlow"
        anchors.fill: parent
        active: root.isCaptureFlowActive
        sourceComponent: CaptureFlowView {
            captureManager: root.captureManager
            cloudSyncService: root.cloudSyncService
            libraryStore: root.libraryStore
            portfolioService: root.portfolioService
            maxHeight: 640
            isEmbedded: true
        }
    }

    // The upload content; the whole page takes drops while it shows.
    UploadDropTarget {
        id: dropTarget
        objectName: "uploadDropTarget"
        anchors.fill: parent
        visible: !root.isCaptureFlowActive
        enabled: visible
        page: uploadPage

        Column {
            id: content
            objectName: "uploadContent"
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, dropZone.implicitWidth)
            spacing: 14

            Column {
                objectName: "introductionHeader"
                visible: root.isIntroduction
                width: parent.width
                spacing: 10

                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "Now add a design you love"
                    color: "#ffffff"
                    font: ShellFont.font(26, Font.Bold)
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.Heading
                }
                Text {
                    objectName: "introductionSubtitle"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    textFormat: Text.PlainText
                    text: uploadPage.introductionSubtitle(root.introductoryRatingCount)
                    color: ShellPalette.secondaryText
                    font: ShellFont.font(14)
                    lineHeightMode: Text.FixedHeight
                    lineHeight: fontInfo.pixelSize * 1.2 + 3
                    wrapMode: Text.Wrap
                }
                Item { width: 1; height: 8 } // 18 below the header with the column's spacing
            }

            UploadDropZone {
                id: dropZone
                objectName: "dropZone"
                anchors.horizontalCenter: parent.horizontalCenter
                width: parent.width
                isDragTargeted: uploadPage.isDragTargeted
                isIntroduction: root.isIntroduction
                onChooseFile: uploadPage.chooseFile()
                onCaptureScreen: uploadPage.captureScreen()
            }

            FlowPlainButton {
                objectName: "captureYourScreenButton"
                visible: root.isIntroduction
                anchors.horizontalCenter: parent.horizontalCenter
                topPadding: 8
                text: "Capture your screen"
                labelColor: ShellPalette.secondaryText
                textSize: 13
                textWeight: Font.Medium
                onClicked: uploadPage.captureScreen()
            }
            Text {
                objectName: "permissionNote"
                visible: root.isIntroduction
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "Vorla looks at your screen only when you capture."
                color: ShellPalette.tertiaryText
                font: ShellFont.font(11)
                wrapMode: Text.Wrap
            }
            FlowPlainButton {
                objectName: "exploreFirstButton"
                visible: root.isIntroduction
                anchors.horizontalCenter: parent.horizontalCenter
                topPadding: 14
                bottomPadding: 14
                text: "Explore Vorla first"
                labelColor: ShellPalette.secondaryText
                textSize: 12
                textWeight: Font.Medium
                onClicked: root.skipIntroduction()
            }
            Text {
                objectName: "formatLine"
                width: parent.width
                topPadding: 2
                horizontalAlignment: Text.AlignHCenter
                text: "PNG, JPEG, HEIC, TIFF or WebP · one image at a time"
                color: "#888888"
                font: ShellFont.font(12)
                wrapMode: Text.Wrap
            }
        }
    }

    // The desktop's Paste command, while the upload content shows.
    Shortcut {
        sequences: [StandardKey.Paste]
        enabled: !root.isCaptureFlowActive && root.visible
        onActivated: uploadPage.handlePaste()
    }

    ShellAlert {
        presenter: uploadPage.alerts
    }
}
