import QtQuick
import Vorla.UiKit
import Vorla.Reference
import Vorla.ReferenceMedia

// A clip on its stage: the frame at the clip's aspect, fitted into the room left by 32 on the
// sides, 24 above and 14 below, with the poster, the video, the pins and (when the clip fails)
// a retry panel; the timeline under it. Showing it starts the page's player.
Item {
    id: stage

    property ReferenceStore store
    readonly property rect mediaRect: Qt.rect(frame.x, frame.y, frame.width, frame.height)

    ReferenceClipModel {
        id: clipModel
        store: stage.store
    }

    Component.onCompleted: {
        if (store && store.isMotion && store.videoURL.toString() !== "")
            store.playback.load(store.videoURL)
    }

    Item {
        id: room
        x: 32
        y: 24
        width: Math.max(0, stage.width - 64)
        height: Math.max(0, timeline.y - 4 - 14 - y)
    }

    ShellRoundedClip {
        id: frame

        readonly property real fit: Math.min(room.width, room.height * clipModel.aspect)

        objectName: "clipFrame"
        cornerRadius: 14
        width: fit
        height: clipModel.aspect > 0 ? fit / clipModel.aspect : 0
        x: room.x + (room.width - width) / 2
        y: room.y + (room.height - height) / 2

        StorageAsyncImage {
            objectName: "poster"
            anchors.fill: parent
            url: stage.store ? stage.store.imageURL : ""
            maxPixelSize: 1600
            fillMode: StorageAsyncImage.PreserveAspectFit
        }
        ReferenceVideoLayer {
            anchors.fill: parent
            playback: stage.store ? stage.store.playback : null
        }
        ReferencePinLayer {
            anchors.fill: parent
            store: stage.store
            isVideo: true
        }
        Rectangle {
            objectName: "clipFailure"
            visible: stage.store !== null && stage.store.playback.failed
            anchors.centerIn: parent
            width: failure.implicitWidth + 32
            height: failure.implicitHeight + 32
            radius: 12
            color: Qt.rgba(0, 0, 0, 0.7)

            Column {
                id: failure
                anchors.centerIn: parent
                spacing: 10

                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "This clip couldn’t load."
                    color: ShellPalette.bodyText
                    font: ShellFont.font(13)
                }
                ShellButton {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Retry playback"
                    kind: ShellButtonStyle.Secondary
                    onClicked: {
                        stage.store.playback.unload()
                        if (stage.store.videoURL.toString() !== "")
                            stage.store.playback.load(stage.store.videoURL)
                    }
                }
            }
        }
    }

    ReferenceTimeline {
        id: timeline
        store: stage.store
        x: 28
        width: Math.max(0, stage.width - 56)
        y: stage.height - 20 - height
    }
}
