import QtQuick
import Vorla.CaptureFlow
import QtQuick.Templates as T
import Vorla.Capture
import Vorla.Library
import Vorla.UiKit

// The capture panel: shows the step of the capture manager's current state and holds
// nothing of its own. Floating (the flow window) it is a 380-wide column of `maxHeight`;
// embedded (the upload page) the image fills the left and the steps, under a progress line,
// take a 400-wide column on the right, where no step draws its own preview.
//
// A step's view is made anew only when the kind of step changes or another upload starts,
// never for a new payload of the same step (so a save does not rebuild the review editor).
Item {
    id: root
    objectName: "captureFlowView"

    required property CaptureManager captureManager
    property QtObject cloudSyncService
    property QtObject libraryStore
    // The shared portfolio service unless set.
    property PortfolioService portfolioService
    property real maxHeight: 640
    property bool isEmbedded: false

    readonly property CaptureFlowModel flow: flowModel
    readonly property Item stepView: loader.item
    readonly property bool showsScreenshot: !isEmbedded

    implicitWidth: isEmbedded ? 960 : 380
    implicitHeight: isEmbedded ? 640 : maxHeight

    CaptureFlowModel {
        id: flowModel
        captureManager: root.captureManager
    }

    Rectangle {
        anchors.fill: parent
        visible: !root.isEmbedded
        color: ShellPalette.background
    }

    // The embedded layout's image pane, rule, right column, progress line and rule.
    Rectangle {
        id: imagePane
        objectName: "embeddedImagePane"
        visible: root.isEmbedded
        width: Math.max(0, root.width - rightColumn.width - 1)
        height: root.height
        color: "#181818"

        StepPreview {
            objectName: "embeddedImage"
            visible: flowModel.hasScreenshot
            x: 48
            width: parent.width - 96
            y: (parent.height - height) / 2
            height: shownHeight
            image: root.captureManager.screenshot
            imageSize: flowModel.screenshotSize
            maxImageHeight: Math.max(0, parent.height - 96)
            cornerRadius: 10
            shadowOpacity: 0.35
            shadowBlur: 24
            shadowOffset: 10
        }
    }
    Rectangle {
        visible: root.isEmbedded
        x: imagePane.width
        width: 1
        height: root.height
        color: "#242424"
    }
    Rectangle {
        id: rightColumn
        visible: root.isEmbedded
        x: root.width - width
        width: root.isEmbedded ? 400 : 0
        height: root.height
        color: "#1d1d1d"

        CaptureFlowStepHeader {
            id: header
            objectName: "stepHeader"
            width: parent.width
            height: 44
            labels: flowModel.stepLabels
            stepIndex: flowModel.stepIndex
        }
        Rectangle {
            y: header.height
            width: parent.width
            height: 1
            color: "#282828"
        }
    }

    // The step area.
    Flickable {
        id: scroller
        objectName: "stepScroller"
        readonly property bool reviewing: flowModel.stepKind === CaptureFlowModel.StepKind.Reviewing

        x: root.isEmbedded ? rightColumn.x : 0
        y: root.isEmbedded ? header.height + 1 : 0
        width: root.isEmbedded ? rightColumn.width : root.width
        height: root.height - y
        contentWidth: width
        contentHeight: reviewing ? height : loader.height
        interactive: !reviewing && contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        T.ScrollBar.vertical: T.ScrollBar {
            id: scrollBar
            policy: !scroller.reviewing && scroller.contentHeight > scroller.height ? T.ScrollBar.AlwaysOn
                                                                                    : T.ScrollBar.AlwaysOff
            padding: 2
            contentItem: Rectangle {
                implicitWidth: 6
                radius: 3
                color: ShellPalette.white12
            }
        }

        Loader {
            id: loader
            objectName: "stepLoader"
            width: scroller.width
            height: scroller.reviewing ? scroller.height : (item ? item.implicitHeight : 0)

            property string key: flowModel.stepKey
            onKeyChanged: reload()
            Component.onCompleted: reload()

            function reload() {
                sourceComponent = null
                sourceComponent = root.componentFor(flowModel.stepKind)
                scroller.contentY = 0
            }
        }
    }

    function componentFor(kind) {
        switch (kind) {
        case CaptureFlowModel.StepKind.Chooser: return chooserStep
        case CaptureFlowModel.StepKind.Noting: return notingStep
        case CaptureFlowModel.StepKind.Extracting: return extractionStep
        case CaptureFlowModel.StepKind.Reviewing: return reviewStep
        case CaptureFlowModel.StepKind.Saved: return shareStep
        default: return null
        }
    }

    Component {
        id: chooserStep
        UploadTypeChooserView {
            captureManager: root.captureManager
            flow: flowModel
            showsScreenshot: root.showsScreenshot
        }
    }
    Component {
        id: notingStep
        NotingView {
            captureManager: root.captureManager
            flow: flowModel
            portfolioService: root.portfolioService
            showsScreenshot: root.showsScreenshot
        }
    }
    Component {
        id: extractionStep
        ExtractionLoadingView {
            captureManager: root.captureManager
            flow: flowModel
            showsScreenshot: root.showsScreenshot
        }
    }
    Component {
        id: reviewStep
        TokenReviewView {
            captureManager: root.captureManager
            flow: flowModel
            libraryStore: root.libraryStore
            cloudSyncService: root.cloudSyncService
            portfolioService: root.portfolioService
            showsScreenshot: root.showsScreenshot
        }
    }
    Component {
        id: shareStep
        SharePromptView {
            captureManager: root.captureManager
            flow: flowModel
            showsScreenshot: root.showsScreenshot
        }
    }
}
