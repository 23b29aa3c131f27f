import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Vorla.App
import Vorla.Core
import Vorla.UiKit

// The banner along the top of the library's columns: a failed cloud refresh (click to retry)
// or a lost connection. It slides in from the top edge and fades; without a banner it takes
// no height.
Item {
    id: root

    property int banner: LibraryViewModel.NoBanner
    // Whether a sync runs; the sync-error banner's motion follows it.
    property bool syncing: false

    signal retry()

    readonly property bool shown: banner !== LibraryViewModel.NoBanner
    // The last banner shown, kept while it slides away.
    property int shownBanner: LibraryViewModel.NoBanner
    onBannerChanged: if (banner !== LibraryViewModel.NoBanner) shownBanner = banner
    Component.onCompleted: shownBanner = banner

    // No room at all while no banner shows; the page below moves with the banner.
    implicitHeight: shown ? card.implicitHeight : 0
    clip: true

    Behavior on implicitHeight {
        enabled: !MotionPreference.reduceMotion
        NumberAnimation { duration: 250; easing.type: Easing.InOutQuad }
    }

    T.AbstractButton {
        id: card
        objectName: "statusBanner"
        x: 12
        width: root.width - 24
        y: root.shown ? 0 : -height
        opacity: root.shown ? 1 : 0
        implicitHeight: row.implicitHeight + 16
        // Only a sync error that still shows takes a click; one sliding away is text.
        enabled: root.shown && root.shownBanner === LibraryViewModel.SyncErrorBanner
        hoverEnabled: enabled
        text: label.text
        Accessible.role: enabled ? Accessible.Button : Accessible.StaticText
        onClicked: root.retry()

        Behavior on y {
            enabled: !MotionPreference.reduceMotion
            NumberAnimation { duration: 250; easing.type: Easing.InOutQuad }
        }
        Behavior on opacity {
            enabled: !MotionPreference.reduceMotion
            NumberAnimation { duration: 250; easing.type: Easing.InOutQuad }
        }

        background: Rectangle {
            radius: 8
            color: ShellPalette.thinMaterial
        }

        contentItem: RowLayout {
            id: row
            x: 14
            y: 8
            width: card.width - 28
            spacing: 8
            readonly property bool syncError: root.shownBanner === LibraryViewModel.SyncErrorBanner

            ShellGlyph {
                name: row.syncError ? "exclamationmark.triangle.fill" : "wifi.slash"
                size: 12
                color: row.syncError ? ShellPalette.warning : ShellPalette.secondaryText
                weight: row.syncError ? Font.Normal : Font.Medium
            }
            Text {
                id: label
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: row.syncError ? "Couldn’t refresh your cloud library. Click to retry."
                                    : "You’re offline. Showing loaded references; reconnect to save changes or refresh."
                color: ShellPalette.secondaryText
                font: ShellFont.font(12, Font.Medium)
                maximumLineCount: row.syncError ? 0 : 1
                elide: row.syncError ? Text.ElideNone : Text.ElideRight
                wrapMode: row.syncError ? Text.Wrap : Text.NoWrap
            }
            ShellGlyph {
                visible: row.syncError
                name: "arrow.clockwise"
                size: 11
                color: ShellPalette.secondaryText
                weight: Font.Medium
            }
        }
    }
}
