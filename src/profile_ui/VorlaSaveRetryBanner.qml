import QtQuick
import Vorla.UiKit
import Vorla.ProfileUi

// The message of a failed profile generation or save, and "Retry saving profile" while a
// generated profile waits to be saved. Takes no space when the page has nothing to say.
Column {
    id: banner

    required property ProfilePageStore store

    visible: store.showsRetryBanner
    spacing: 8

    Text {
        objectName: "retryMessage"
        width: banner.width
        text: banner.store.retryBannerText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: "#ff8a80"
        font: ShellFont.font(12.5)
    }

    ShellButton {
        objectName: "retryButton"
        visible: banner.store.showsRetryButton
        enabled: !banner.store.isGenerating
        kind: ShellButtonStyle.Secondary
        text: qsTr("Retry saving profile")
        onClicked: banner.store.retrySavingProfile()
    }
}
