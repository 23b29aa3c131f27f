import QtQuick
import QtQuick.Controls.Basic as Basic
import Vorla.Core
import Vorla.Community
import Vorla.Onboarding
import Vorla.StepControls
import Vorla.UiKit

// The starter-designs step: a grid of public designs the user clicks to save into "My first
// collection", older designs on demand, a notice after each save, the save progress beside
// Continue and the reminder sheet below ten designs. CollectStepController decides; this view
// draws. Its collection (a map with "id" and "name", announced by `collectionUpdated`) and the
// number of designs saved, `savedCount`, are the flow's to keep; shown again, the step starts
// from the collection the flow holds, `heldCollection`, read once as it appears.
Item {
    id: root

    property bool isPreview: false
    property OnboardingServices services: null
    property var heldCollection: null
    property int savedCount: 0
    readonly property CollectStepController controller: CollectStepController {
        id: controller
        isPreview: root.isPreview
        services: root.services
        onCollectionChanged: root.collectionUpdated(collection)
        onSavedCountChanged: root.savedCount = savedCount
        onContinued: root.continued()
        onSkipped: flag => root.skip(flag)
    }

    // The step's collection changed (made by the first save, or taken from the service).
    signal collectionUpdated(var collection)
    // The user continues.
    signal continued()
    // The user skips the step (true: skipped from the top band).
    signal skip(bool flag)

    readonly property real pageWidth: Math.min(1240, width) - 80
    readonly property int columns: Math.max(1, Math.floor((pageWidth + 22) / (200 + 22)))
    readonly property real tileWidth: Math.min(280, (pageWidth - (columns - 1) * 22) / columns)
    readonly property real gridWidth: columns * tileWidth + (columns - 1) * 22

    implicitWidth: 1000
    implicitHeight: 760
    objectName: "OnboardingCollectStep"

    Component.onCompleted: {
        if (root.heldCollection)
            controller.collection = root.heldCollection
        controller.appear()
    }
    Component.onDestruction: controller.disappear()

    Rectangle {
        anchors.fill: parent
        color: OnboardingPalette.windowBackground
    }

    OnboardingTopBand {
        id: band
        width: parent.width
        isPreview: root.isPreview
        skipTitle: "Skip for now"
        hasSkip: true
        onSkip: controller.skip()
    }

    // Rows of tiles that scrolling reuses, tiles and all.
    ShellTileGrid {
        id: grid
        objectName: "collectGrid"
        anchors.top: band.bottom
        anchors.bottom: bar.top
        width: parent.width
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        leftMargin: Math.max(0, (width - root.gridWidth) / 2)
        rightMargin: Math.max(0, leftMargin - 22)
        cellWidth: root.tileWidth + 22
        cellHeight: Math.round(root.tileWidth / 1.18) + 54 + 26
        columns: root.columns
        tiles: controller.isLoading ? null : controller.tiles
        Basic.ScrollBar.vertical: Basic.ScrollBar {}

        function checkSentinel() {
            if (!footerItem || controller.footerState !== CollectStepController.FooterState.More
                    || controller.isLoading)
                return
            if (footerItem.y - contentY <= height)
                controller.loadMore()
        }
        onContentYChanged: Qt.callLater(checkSentinel)
        onContentHeightChanged: Qt.callLater(checkSentinel)
        onHeightChanged: Qt.callLater(checkSentinel)
        Connections {
            target: controller
            function onFooterStateChanged() { Qt.callLater(grid.checkSentinel) }
            function onLoadStateChanged() { Qt.callLater(grid.checkSentinel) }
        }

        header: Column {
            width: root.gridWidth
            spacing: 0

            Item { width: 1; height: 20 }
            Column {
                width: parent.width
                spacing: 10
                Text {
                    width: parent.width
                    text: "Save some designs you like"
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    color: OnboardingPalette.primaryText
                    font: ShellFont.font(28, Font.DemiBold, -0.4)
                }
                Text {
                    width: parent.width
                    text: "Pick 10 to start your collection. Click any design to save it."
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    color: OnboardingPalette.mutedText
                    font: ShellFont.font(14)
                }
                Item { width: 1; height: 4 }
                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: publicRow.implicitWidth + 20
                    height: Math.max(24, publicRow.implicitHeight + 8)
                    radius: height / 2
                    color: Qt.rgba(0x2f / 255, 0x2f / 255, 0x2f / 255, 0.6)
                    Row {
                        id: publicRow
                        anchors.centerIn: parent
                        spacing: 5
                        ShellGlyph {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "globe"
                            size: 11.5
                            color: OnboardingPalette.mutedText
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Your collection is public · change anytime"
                            color: OnboardingPalette.mutedText
                            font: ShellFont.font(11.5)
                        }
                    }
                }
            }
            Item { width: 1; height: 34 }

            Rectangle {
                objectName: "collectBanner"
                visible: controller.bannerMessage !== ""
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width, bannerRow.implicitWidth + 28)
                height: visible ? bannerRow.implicitHeight + 20 : 0
                radius: 10
                color: OnboardingPalette.errorFill
                Row {
                    id: bannerRow
                    anchors.centerIn: parent
                    spacing: 10
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: controller.bannerMessage
                        color: OnboardingPalette.errorText
                        font: ShellFont.font(12.5)
                    }
                    ShellButton {
                        objectName: "bannerRetry"
                        anchors.verticalCenter: parent.verticalCenter
                        kind: ShellButtonStyle.Secondary
                        text: "Retry"
                        onClicked: controller.retry()
                    }
                }
            }
            Item { width: 1; height: controller.bannerMessage !== "" ? 24 : 0 }

            Flow {
                objectName: "collectSkeletons"
                visible: controller.isLoading
                width: parent.width
                height: visible ? implicitHeight : 0
                spacing: 22
                Repeater {
                    model: controller.isLoading ? 12 : 0
                    delegate: CollectTileSkeleton {
                        width: root.tileWidth
                        height: grid.cellHeight - 4
                    }
                }
            }
        }

        tile: Item {
            id: cell
            required property int tileIndex
            required property string designID
            required property string title
            required property string subtitle
            required property string badge
            required property discoverItem item
            required property bool isSaved
            required property string accessibleName
            required property url pageURL
            // Any part of the tile inside the visible band of the grid (a tile fills its row's
            // height, and the row is its parent): only those play their previews.
            readonly property real rowY: parent ? parent.y : -height
            readonly property bool inView: rowY + height > grid.contentY && rowY < grid.contentY + grid.height

            width: grid.cellWidth
            height: grid.cellHeight

            CollectTile {
                width: root.tileWidth
                designID: cell.designID
                title: cell.title
                subtitle: cell.subtitle
                badge: cell.badge
                item: cell.item
                isSaved: cell.isSaved
                accessibleName: cell.accessibleName
                pageURL: cell.pageURL
                playsMotion: cell.inView
                onToggled: controller.toggle(cell.tileIndex)
            }
        }

        footer: Item {
            width: root.gridWidth
            height: controller.isLoading ? 40 : footerColumn.implicitHeight + 10 + 40

            Column {
                id: footerColumn
                objectName: "collectFooter"
                visible: !controller.isLoading
                y: 10
                width: parent.width
                spacing: 10

                Text {
                    objectName: "moreFailed"
                    visible: controller.footerState === CollectStepController.FooterState.Failed
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    textFormat: Text.PlainText
                    text: controller.moreError
                    color: OnboardingPalette.errorText
                    font: ShellFont.font(12.5)
                }
                ShellButton {
                    objectName: "moreRetry"
                    visible: controller.footerState === CollectStepController.FooterState.Failed
                    anchors.horizontalCenter: parent.horizontalCenter
                    kind: ShellButtonStyle.Secondary
                    text: "Retry"
                    onClicked: controller.loadMore()
                }
                ShellSpinner {
                    objectName: "moreLoading"
                    visible: controller.footerState === CollectStepController.FooterState.Loading
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 16
                    height: 16
                }
                ShellButton {
                    objectName: "moreDesigns"
                    visible: controller.footerState === CollectStepController.FooterState.More
                    anchors.horizontalCenter: parent.horizontalCenter
                    kind: ShellButtonStyle.Secondary
                    text: "More designs"
                    onClicked: controller.loadMore()
                }
                Text {
                    objectName: "moreEnd"
                    visible: controller.footerState === CollectStepController.FooterState.End
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "You’ve explored these references. Continue with your collection."
                    color: OnboardingPalette.mutedText
                    font: ShellFont.font(12.5)
                }
            }
        }
    }

    Rectangle {
        id: noticeView
        objectName: "collectNotice"
        visible: controller.notice !== ""
        anchors.horizontalCenter: grid.horizontalCenter
        anchors.bottom: grid.bottom
        anchors.bottomMargin: 14
        width: noticeText.implicitWidth + 28
        height: Math.max(32, noticeText.implicitHeight + 12)
        radius: height / 2
        color: OnboardingPalette.bannerFill
        border.width: 0.5
        border.color: OnboardingPalette.bannerBorder
        Text {
            id: noticeText
            anchors.centerIn: parent
            textFormat: Text.PlainText
            text: controller.notice
            color: OnboardingPalette.primaryText
            font: ShellFont.font(12.5, Font.Medium)
        }
    }

    OnboardingStepBar {
        id: bar
        anchors.bottom: parent.bottom
        width: parent.width
        stepIndex: 0
        stepCount: 2
        hasBack: false

        status: Component {
            Row {
                objectName: "collectProgress"
                spacing: 16
                transform: Shake { amount: controller.nudge; animatableData: controller.nudge }

                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 3
                    Text {
                        id: progressTitle
                        textFormat: Text.PlainText
                        text: controller.progressTitle
                        color: OnboardingPalette.primaryText
                        font: ShellFont.font(13.5, Font.DemiBold)
                        // The count rolls in from below as it goes up.
                        transform: Translate { id: titleRoll }
                        onTextChanged: if (!MotionPreference.reduceMotion) titleRollIn.restart()

                        ParallelAnimation {
                            id: titleRollIn
                            NumberAnimation { target: titleRoll; property: "y"; from: 6; to: 0; duration: 200; easing.type: Easing.OutCubic }
                            NumberAnimation { target: progressTitle; property: "opacity"; from: 0.3; to: 1; duration: 200; easing.type: Easing.OutCubic }
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        text: controller.progressHint
                        color: OnboardingPalette.mutedText
                        font: ShellFont.font(12)
                    }
                }
                Row {
                    objectName: "progressSegments"
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    Accessible.role: Accessible.StaticText
                    Accessible.name: controller.progressLabel
                    Repeater {
                        model: 10
                        Rectangle {
                            required property int index
                            width: 14
                            height: 4
                            radius: 2
                            color: index >= controller.savedCount ? "#2f2f2f"
                                   : controller.savedCount >= 3 ? "#4ade80" : "#f8f8f8"
                            Accessible.ignored: true
                        }
                    }
                }
            }
        }
        primary: Component {
            OnboardingPrimaryButton {
                objectName: "collectContinue"
                width: 132
                height: 36
                title: "Continue"
                isBusy: false
                isDimmed: controller.savedCount < 3
                onClicked: controller.continueTapped()
            }
        }
    }

    CollectReminderSheet {
        id: reminder
        visible: controller.showReminder
        images: controller.reminderImages
        count: controller.savedCount
        progressText: controller.reminderProgress
        skipTitle: controller.reminderSkipTitle
        onKeepChoosing: controller.keepChoosing()
        onSkipped: controller.skipFromReminder()
        onClosed: if (controller.showReminder) controller.keepChoosing()
    }
}
